/*
 * Builds the META dialog and the new-document dialog on top of MarkupDialog. MetaDialog lays out a
 * box and an edit for each META line. On its first show it reads the current document's META tags
 * through MetaMarkup::read, selects their stretch and fills the widgets. Its markup() turns the
 * widgets back into lines plus the pieces read() kept. SetupDialog closes on OK and only then
 * writes a page skeleton into a new document, one piece at a time. On the way it may run a nested
 * MetaDialog and BodyDialog, and it ends by appending a closing HTML line without moving the
 * caret.
 */
#include "editor/dialogs/markup/metadialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/markup/bodydialog.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DialogFields;

MetaDialog::MetaDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("MetaForm"), QStringLiteral("Ustawienia tagów META:"),
                   DialogKeys::Enter::Accept, parent)
{
    // Adds the system menu and a minimize button to the window flags the base dialog already set.
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("Ustawienia META"));

    // A default-constructed Fields supplies every starting text and number, so the widgets open
    // with the same defaults that lines() and read() assume.
    const MetaMarkup::Fields initial;
    // In the order the boxes are made (and tabbed through).
    const struct {
        const char* name;
        QString caption;
        QCheckBox** box;
    } boxes[] = {
        {"CheckBox1", QStringLiteral("&Kodowanie znaków"), &m_charsetBox},
        {"CheckBox2", QStringLiteral("&Odświeżaj strone co"), &m_refreshBox},
        {"CheckBox3", QStringLiteral("&Słowa kluczowe"), &m_keywordsBox},
        {"CheckBox4", QStringLiteral("&Opis strony"), &m_descriptionBox},
        {"CheckBox5", QStringLiteral("&Data ważności:"), &m_expiresBox},
        {"CheckBox6", QStringLiteral("&Nazwa generatora strony:"), &m_generatorBox},
        {"CheckBox7", QStringLiteral("&Autor strony"), &m_authorBox},
    };
    // Each row writes its new box through the stored member pointer, so the members are set before
    // the grid below places them.
    for (const auto& b : boxes)
        *b.box = checkBox(page, b.name, b.caption);
    // The combo lists MetaMarkup::charsets() but stays editable. The default Fields charset is
    // empty, so it opens with empty edit text.
    m_charset = editableCombo(page, "kodowaniebox", MetaMarkup::charsets());
    m_charset->setEditText(initial.charset);
    // The refresh delay starts at the default of 0 seconds.
    m_refreshSeconds = spinBox(page, "SpinEdit1", kNoMinimum, kNoMaximum, initial.seconds);
    m_refreshUrl = lineEdit(page, "adresedit", initial.url);
    m_refreshUrl->setToolTip(QStringLiteral("URL na jaki przegladarka przeniesie"));
    m_description = lineEdit(page, "descriptionedit", initial.description);
    m_keywords = lineEdit(page, "keywordsedit", initial.keywords);
    m_expires = lineEdit(page, "expireedit", initial.expires);
    m_generator = lineEdit(page, "generatoredit", initial.generator);
    m_author = lineEdit(page, "authoredit", initial.author);

    // Column 0 holds the boxes. The charset combo and the five plain edits span columns 1 to 3,
    // while the refresh row splits them into seconds, a label and the address.
    auto* grid = new QGridLayout(page);
    grid->addWidget(m_charsetBox, 0, 0);
    grid->addWidget(m_charset, 0, 1, 1, 3);
    grid->addWidget(m_refreshBox, 1, 0);
    grid->addWidget(m_refreshSeconds, 1, 1);
    grid->addWidget(label(page, QStringLiteral("sekund i &przejdź na:"), m_refreshUrl), 1, 2);
    grid->addWidget(m_refreshUrl, 1, 3);
    const std::pair<QCheckBox*, QLineEdit*> rows[] = {{m_descriptionBox, m_description},
                                                      {m_keywordsBox, m_keywords},
                                                      {m_expiresBox, m_expires},
                                                      {m_generatorBox, m_generator},
                                                      {m_authorBox, m_author}};
    // Rows 0 and 1 are taken by the charset and refresh lines, so the five remaining pairs fill
    // rows 2 to 6.
    int row = 2;
    for (const auto& [box, edit] : rows) {
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row++, 1, 1, 3);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("edytor_meta.html")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    // activated fires only when an item is picked from the list, not on typing, so m_chosenCharset
    // keeps the index of the last picked item for isoChosen().
    connect(m_charset, &QComboBox::activated, this, [this](int index) { m_chosenCharset = index; });
    // Connected after the constructor set the edit text, so only later changes tick the box. Those
    // include the setEditText in setFields.
    connect(m_charset, &QComboBox::editTextChanged, this, [this] { m_charsetBox->setChecked(true); });
}

// pageUrl is copied from the member, not from a widget. This lets lines() tell an address that is
// still the one read from the page from a typed one.
MetaMarkup::Fields MetaDialog::fields() const
{
    MetaMarkup::Fields f;
    f.charsetOn = m_charsetBox->isChecked();
    f.charset = m_charset->currentText();
    f.refreshOn = m_refreshBox->isChecked();
    f.seconds = m_refreshSeconds->value();
    f.url = m_refreshUrl->text();
    f.pageUrl = m_pageUrl;
    f.descriptionOn = m_descriptionBox->isChecked();
    f.description = m_description->text();
    f.keywordsOn = m_keywordsBox->isChecked();
    f.keywords = m_keywords->text();
    f.expiresOn = m_expiresBox->isChecked();
    f.expires = m_expires->text();
    f.generatorOn = m_generatorBox->isChecked();
    f.generator = m_generator->text();
    f.authorOn = m_authorBox->isChecked();
    f.author = m_author->text();
    return f;
}

void MetaDialog::setFields(const MetaMarkup::Fields& f)
{
    // The text first: changing it ticks its box.
    m_charset->setEditText(f.charset);
    // Set after the text, so f.charsetOn overrides the tick that the text change just caused.
    m_charsetBox->setChecked(f.charsetOn);
    m_refreshBox->setChecked(f.refreshOn);
    m_refreshSeconds->setValue(f.seconds);
    m_refreshUrl->setText(f.url);
    // Kept as read, with no widget showing it. fields() hands it back unchanged.
    m_pageUrl = f.pageUrl;
    m_descriptionBox->setChecked(f.descriptionOn);
    m_description->setText(f.description);
    m_keywordsBox->setChecked(f.keywordsOn);
    m_keywords->setText(f.keywords);
    m_expiresBox->setChecked(f.expiresOn);
    m_expires->setText(f.expires);
    m_generatorBox->setChecked(f.generatorOn);
    m_generator->setText(f.generator);
    m_authorBox->setChecked(f.authorOn);
    m_author->setText(f.author);
}

// False until the user picks an item. The text of the picked item is tested, not the current text,
// so typing afterwards does not undo it. Picking "iso-8859-2" gives true.
bool MetaDialog::isoChosen() const
{
    return m_chosenCharset >= 0 && m_charset->itemText(m_chosenCharset).contains(QStringLiteral("iso"), Qt::CaseInsensitive);
}

// With no editor, or no META tag in the text, this returns early: the widgets keep their defaults
// and the selection is left alone.
void MetaDialog::readMetaTags()
{
    DocumentEditor* editor = services().CurrentEditor();
    if (!editor)
        return;
    // The current widget values serve as the initial fields, so every line with no tag in the
    // document keeps what the dialog shows.
    const MetaMarkup::Found found = MetaMarkup::read(editor->text(), fields());
    if (!found.span.found())
        return;
    // The span is given as offsets into the text; positionOf turns them into editor positions
    // before they are selected.
    editor->setSelection(editor->positionOf(int(found.span.start)), editor->positionOf(int(found.span.end)));
    // m_kept is stored for markup(), which writes these pieces back after the new lines.
    setFields(found.fields);
    m_kept = found.kept;
}

void MetaDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    // Only the first show reads the document, so showing the dialog again does not overwrite what
    // the user has changed.
    if (!m_read) {
        m_read = true;
        readMetaTags();
    }
}

// When no box is ticked, replacement() returns an empty string, so nothing is written.
QString MetaDialog::markup() const { return MetaMarkup::replacement(MetaMarkup::lines(fields()), m_kept); }

void MetaDialog::editMeta(EditorServices& services)
{
    MetaDialog dialog(services);
    // isoChosen() is asked once the dialog has closed and its markup has been delivered, while the
    // dialog object still exists.
    Delivery::launched(services, dialog.getMarkup());
    if (dialog.isoChosen())
        services.markEncodingIso();
}

SetupDialog::SetupDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("setup_document"), QStringLiteral("Ustawienia dokumentu:"),
                   DialogKeys::Enter::Accept, parent)
{
    // Shown as a tool window.
    setWindowFlag(Qt::Tool);
    m_doctype = editableCombo(this, "ComboBox1", MetaMarkup::doctypes());
    // Opens on the first DOCTYPE of the list.
    m_doctype->setCurrentIndex(0);
    m_title = lineEdit(this, "Edit1");
    m_baseUrl = lineEdit(this, "Edit2");
    m_addMeta = checkBox(this, "CheckBox1", QStringLiteral("Dodaj sekcję <&META>"));
    m_addBody = checkBox(this, "CheckBox2", QStringLiteral("Dodaj sekcję <&BODY>"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(this, QStringLiteral("&Definicja typu dokumentu wg. specyfikacji W3C:"), m_doctype));
    layout->addWidget(m_doctype);
    layout->addWidget(label(this, QStringLiteral("&Tutuł dokumentu:"), m_title));
    layout->addWidget(m_title);
    layout->addWidget(label(this, QStringLiteral("&Adres dokumentu bazowego:"), m_baseUrl));
    layout->addWidget(m_baseUrl);
    layout->addWidget(m_addMeta);
    layout->addWidget(m_addBody);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("szybki_start.html")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_title->setFocus();
}

void SetupDialog::accept()
{
    // The nested META and BODY dialogs come after this one has closed.
    MarkupDialog::accept();
    // Runs with this dialog already accepted, so the nested dialogs started inside generate() are
    // not stacked over it.
    generate();
}

void SetupDialog::generate()
{
    EditorServices& s = services();
    // CR separates the lines of every piece, the same separator MetaMarkup::lines ends its lines
    // with.
    const QChar cr = u'\r';
    // Every piece ends with the caret mark, so a "|" typed into a field is
    // written as it stands.
    const auto insert = [&s](const QString& piece) { s.InsertText(piece + MarkupText::Caret); };
    // The new document comes first, so every InsertText below writes into it and not into the
    // document that was open.
    s.newDocument();
    insert(m_doctype->currentText() + cr + QStringLiteral("<HTML>") + cr + QStringLiteral("<HEAD>"));
    if (m_addMeta->isChecked()) {
        MetaDialog meta(s);
        // The META markup's own caret mark is stripped, so only the mark that insert adds is left.
        // The piece starts with CR whatever the nested dialog returns.
        insert(cr + MarkupText::withoutCaret(meta.getMarkup()));
    }
    // A BASE line is written only when an address is typed; the text goes in as typed.
    if (!m_baseUrl->text().isEmpty())
        insert(cr + QStringLiteral("<BASE HREF=\"") + m_baseUrl->text() + QStringLiteral("\">"));
    // The two closing CRs leave an empty line between the HEAD and the BODY.
    insert(cr + QStringLiteral("<TITLE>") + m_title->text() + QStringLiteral("</TITLE>") + cr + QStringLiteral("</HEAD>")
           + cr + cr);
    if (m_addBody->isChecked()) {
        BodyDialog body(s);
        Delivery::insert(s, body.getMarkup());
    } else {
        // With no BODY dialog, the caret mark between the two tags leaves the caret inside an
        // empty BODY.
        s.InsertText(QStringLiteral("<BODY>") + MarkupText::Caret + QStringLiteral("</BODY>"));
    }
    // "</HTML>" as the new last line, the caret staying inside BODY.
    if (DocumentEditor* editor = s.CurrentEditor()) {
        // The caret is saved here and restored after the insertion below. The end position comes
        // from lineCount() and that line's length plus one, so the insertion goes after the text's
        // last character.
        const TextPos caret = editor->caret();
        const int last = editor->lineCount();
        const TextPos end {last, editor->lineLength(last) + 1};
        editor->setSelection(end, end);
        // The newline comes first, so the closing tag lands on a new last line.
        editor->replaceSelection(QStringLiteral("\n</HTML>"));
        editor->setCaret(caret);
    }
}

void SetupDialog::startDocument(EditorServices& services)
{
    SetupDialog dialog(services);
    // Everything happens in accept(), so nothing runs after the modal loop returns.
    Modal::exec(&dialog);
}
