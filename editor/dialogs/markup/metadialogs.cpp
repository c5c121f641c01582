#include "editor/dialogs/markup/metadialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogwidgets.h"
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

using namespace DialogWidgets;

MetaDialog::MetaDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("MetaForm"), QStringLiteral("Ustawienia tagów META:"),
                   DialogKeys::Enter::Accept, parent)
{
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("Ustawienia META"));

    const MetaMarkup::Fields initial;
    const char* boxes[] = {"", "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7"};
    const QString captions[] = {{},
                                QStringLiteral("&Kodowanie znaków"),
                                QStringLiteral("&Odświeżaj strone co"),
                                QStringLiteral("&Słowa kluczowe"),
                                QStringLiteral("&Opis strony"),
                                QStringLiteral("&Data ważności:"),
                                QStringLiteral("&Nazwa generatora strony:"),
                                QStringLiteral("&Autor strony")};
    for (int i = 1; i <= 7; ++i)
        CheckBox[i] = checkBox(page, boxes[i], captions[i]);
    kodowaniebox = editableCombo(page, "kodowaniebox", MetaMarkup::charsets());
    kodowaniebox->setEditText(initial.charset);
    SpinEdit1 = spinBox(page, "SpinEdit1", kNoMinimum, kNoMaximum, initial.seconds);
    adresedit = lineEdit(page, "adresedit", initial.url);
    adresedit->setToolTip(QStringLiteral("URL na jaki przegladarka przeniesie"));
    descriptionedit = lineEdit(page, "descriptionedit", initial.description);
    keywordsedit = lineEdit(page, "keywordsedit", initial.keywords);
    expireedit = lineEdit(page, "expireedit", initial.expires);
    generatoredit = lineEdit(page, "generatoredit", initial.generator);
    authoredit = lineEdit(page, "authoredit", initial.author);

    auto* grid = new QGridLayout(page);
    grid->addWidget(CheckBox[1], 0, 0);
    grid->addWidget(kodowaniebox, 0, 1, 1, 3);
    grid->addWidget(CheckBox[2], 1, 0);
    grid->addWidget(SpinEdit1, 1, 1);
    grid->addWidget(label(page, QStringLiteral("sekund i &przejdź na:"), adresedit), 1, 2);
    grid->addWidget(adresedit, 1, 3);
    const std::pair<int, QLineEdit*> rows[] = {
        {4, descriptionedit}, {3, keywordsedit}, {5, expireedit}, {6, generatoredit}, {7, authoredit}};
    int row = 2;
    for (const auto& [box, edit] : rows) {
        grid->addWidget(CheckBox[box], row, 0);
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

    connect(kodowaniebox, &QComboBox::activated, this, [this](int index) { m_chosen = index; });
    connect(kodowaniebox, &QComboBox::editTextChanged, this, [this] { CheckBox[1]->setChecked(true); });
}

MetaMarkup::Fields MetaDialog::fields() const
{
    MetaMarkup::Fields f;
    f.charsetOn = CheckBox[1]->isChecked();
    f.charset = kodowaniebox->currentText();
    f.refreshOn = CheckBox[2]->isChecked();
    f.seconds = SpinEdit1->value();
    f.url = adresedit->text();
    f.descriptionOn = CheckBox[4]->isChecked();
    f.description = descriptionedit->text();
    f.keywordsOn = CheckBox[3]->isChecked();
    f.keywords = keywordsedit->text();
    f.expiresOn = CheckBox[5]->isChecked();
    f.expires = expireedit->text();
    f.generatorOn = CheckBox[6]->isChecked();
    f.generator = generatoredit->text();
    f.authorOn = CheckBox[7]->isChecked();
    f.author = authoredit->text();
    return f;
}

void MetaDialog::setFields(const MetaMarkup::Fields& f)
{
    // The text first: changing it ticks its box.
    kodowaniebox->setEditText(f.charset);
    CheckBox[1]->setChecked(f.charsetOn);
    CheckBox[2]->setChecked(f.refreshOn);
    SpinEdit1->setValue(f.seconds);
    adresedit->setText(f.url);
    CheckBox[4]->setChecked(f.descriptionOn);
    descriptionedit->setText(f.description);
    CheckBox[3]->setChecked(f.keywordsOn);
    keywordsedit->setText(f.keywords);
    CheckBox[5]->setChecked(f.expiresOn);
    expireedit->setText(f.expires);
    CheckBox[6]->setChecked(f.generatorOn);
    generatoredit->setText(f.generator);
    CheckBox[7]->setChecked(f.authorOn);
    authoredit->setText(f.author);
}

bool MetaDialog::isoChosen() const
{
    return m_chosen >= 0 && kodowaniebox->itemText(m_chosen).contains(QStringLiteral("iso"), Qt::CaseInsensitive);
}

void MetaDialog::findmeta()
{
    DocumentEditor* editor = services().CurrentEditor();
    if (!editor)
        return;
    const MetaMarkup::Found found = MetaMarkup::read(editor->text(), fields());
    if (!found.span.found())
        return;
    editor->setSelection(editor->positionOf(int(found.span.start)), editor->positionOf(int(found.span.end)));
    setFields(found.fields);
    m_kept = found.kept;
}

void MetaDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    if (!m_read) {
        m_read = true;
        findmeta();
    }
}

QString MetaDialog::markup() const { return MetaMarkup::replacement(MetaMarkup::lines(fields()), m_kept); }

void MetaDialog::editMeta(EditorServices& services)
{
    MetaDialog dialog(services);
    Delivery::launched(services, dialog.getMarkup());
    if (dialog.isoChosen())
        services.markEncodingIso();
}

SetupDialog::SetupDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("setup_document"), QStringLiteral("Ustawienia dokumentu:"),
                   DialogKeys::Enter::Accept, parent)
{
    setWindowFlag(Qt::Tool);
    ComboBox1 = editableCombo(this, "ComboBox1", MetaMarkup::doctypes());
    ComboBox1->setCurrentIndex(0);
    Edit1 = lineEdit(this, "Edit1");
    Edit2 = lineEdit(this, "Edit2");
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("Dodaj sekcję <&META>"));
    CheckBox2 = checkBox(this, "CheckBox2", QStringLiteral("Dodaj sekcję <&BODY>"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(this, QStringLiteral("&Definicja typu dokumentu wg. specyfikacji W3C:"), ComboBox1));
    layout->addWidget(ComboBox1);
    layout->addWidget(label(this, QStringLiteral("&Tutuł dokumentu:"), Edit1));
    layout->addWidget(Edit1);
    layout->addWidget(label(this, QStringLiteral("&Adres dokumentu bazowego:"), Edit2));
    layout->addWidget(Edit2);
    layout->addWidget(CheckBox1);
    layout->addWidget(CheckBox2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("szybki_start.html")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Edit1->setFocus();
}

void SetupDialog::accept()
{
    // The nested META and BODY dialogs come after this one has closed.
    MarkupDialog::accept();
    generate();
}

void SetupDialog::generate()
{
    EditorServices& s = services();
    const QChar cr = u'\r';
    // Every piece ends with the caret mark, so a "|" typed into a field is
    // written as it stands.
    const auto insert = [&s](const QString& piece) { s.InsertText(piece + MarkupText::Caret); };
    s.newDocument();
    insert(ComboBox1->currentText() + cr + QStringLiteral("<HTML>") + cr + QStringLiteral("<HEAD>"));
    if (CheckBox1->isChecked()) {
        MetaDialog meta(s);
        insert(cr + MarkupText::withoutCaret(meta.getMarkup()));
    }
    if (!Edit2->text().isEmpty())
        insert(cr + QStringLiteral("<BASE HREF=\"") + Edit2->text() + QStringLiteral("\">"));
    insert(cr + QStringLiteral("<TITLE>") + Edit1->text() + QStringLiteral("</TITLE>") + cr + QStringLiteral("</HEAD>")
           + cr + cr);
    if (CheckBox2->isChecked()) {
        BodyDialog body(s);
        Delivery::insert(s, body.getMarkup());
    } else {
        s.InsertText(QStringLiteral("<BODY>") + MarkupText::Caret + QStringLiteral("</BODY>"));
    }
    // "</HTML>" as the new last line, the caret staying inside BODY.
    if (DocumentEditor* editor = s.CurrentEditor()) {
        const TextPos caret = editor->caret();
        const int last = editor->lineCount();
        const TextPos end {last, editor->lineLength(last) + 1};
        editor->setSelection(end, end);
        editor->replaceSelection(QStringLiteral("\n</HTML>"));
        editor->setCaret(caret);
    }
}

void SetupDialog::startDocument(EditorServices& services)
{
    SetupDialog dialog(services);
    Modal::exec(&dialog);
}
