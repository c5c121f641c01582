/*
 * Two dialogs for the editor's markup commands. HyperlinkDialog collects a web or e-mail address,
 * a target window, a bookmark name, a description and a style into LinkMarkup::Fields.
 * CommentDialog holds a single text for an HTML comment. Both fill their text box from the current
 * editor's selection, stay above other windows and take a fixed size from their layout. Each
 * markup() passes its widgets to LinkMarkup, and the static insert functions hand a new dialog to
 * launchGetter.
 */
#include "editor/dialogs/markup/linkdialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogFields;

namespace {

// Empty when no editor is open, so the text box then starts empty.
QString selectedText(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    return editor ? editor->selectedText() : QString();
}

// Tab moves focus instead of typing a tab character, and the vertical scroll bar is always shown.
QPlainTextEdit* memo(QWidget* parent, const char* name, const QString& text)
{
    auto* m = new QPlainTextEdit(text, parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setTabChangesFocus(true);
    return m;
}

} // namespace

HyperlinkDialog::HyperlinkDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("odnies"), QStringLiteral("Wstaw hiperłącze:"), DialogKeys::Enter::Accept,
                   parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setDocumentMode(true);
    auto* urlPage = new QWidget;
    urlPage->setObjectName(QStringLiteral("TabSheet1"));
    auto* emailPage = new QWidget;
    emailPage->setObjectName(QStringLiteral("TabSheet2"));
    m_pages->addTab(urlPage, Glyphs::icon(Glyphs::Glyph::Link), QStringLiteral("&Odnośnik URL"));
    m_pages->addTab(emailPage, Glyphs::icon(Glyphs::Glyph::Comment), QStringLiteral("Adresat listu &e-mail"));

    // The list offers scheme prefixes. The edit text is cleared so the field starts empty, and a
    // scheme appears only when the user chooses one.
    m_url = editableCombo(urlPage, "ComboBox1",
                          {QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("mailto:"),
                           QStringLiteral("gopher://"), QStringLiteral("nntp://"), QStringLiteral("telnet://"),
                           QStringLiteral("news:"), QStringLiteral("newsrc:")});
    m_url->setEditText(QString());
    auto* browse = new QToolButton(urlPage);
    browse->setObjectName(QStringLiteral("SpeedButton5"));
    browse->setIcon(Glyphs::icon(Glyphs::Glyph::Open));
    browse->setText(QStringLiteral("..."));
    m_target = choices(urlPage, "ComboBox4",
                       {QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_top"),
                        QStringLiteral("_parent")});
    auto* urlGrid = new QGridLayout(urlPage);
    urlGrid->addWidget(label(urlPage, QStringLiteral("Adres &URL:"), m_url), 0, 0);
    urlGrid->addWidget(m_url, 0, 1);
    urlGrid->addWidget(browse, 0, 2);
    urlGrid->addWidget(label(urlPage, QStringLiteral("Okno do&celowe:"), m_target), 1, 0);
    urlGrid->addWidget(m_target, 1, 1);

    m_email = lineEdit(emailPage, "combobox3");
    m_subject = lineEdit(emailPage, "Edit6");
    auto* emailGrid = new QGridLayout(emailPage);
    emailGrid->addWidget(label(emailPage, QStringLiteral("Adres &e-mail:"), m_email), 0, 0);
    emailGrid->addWidget(m_email, 0, 1);
    emailGrid->addWidget(label(emailPage, QStringLiteral("&Temat listu:"), m_subject), 1, 0);
    emailGrid->addWidget(m_subject, 1, 1);

    // The bookmark, content and style fields sit below the tabs, so they apply to both the URL
    // link and the e-mail link.
    m_bookmark = lineEdit(this, "Edit2");
    m_content = memo(this, "edit7", selectedText(services));
    m_style = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton6"), m_style);

    auto* fieldsGrid = new QGridLayout;
    fieldsGrid->addWidget(label(this, QStringLiteral("&Nazwa odnośnika (dla utworzenia zakładki):"), m_bookmark), 0, 0, 1, 2);
    fieldsGrid->addWidget(m_bookmark, 1, 0, 1, 2);
    fieldsGrid->addWidget(label(this, QStringLiteral("&Opis odnośnika:"), m_content), 2, 0, 1, 2);
    fieldsGrid->addWidget(m_content, 3, 0, 1, 2);
    fieldsGrid->addWidget(label(this, QStringLiteral("&Styl:"), m_style), 4, 0, 1, 2);
    fieldsGrid->addWidget(m_style, 5, 0);
    fieldsGrid->addWidget(style, 5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("linki.html")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Todnies,
                                            QStringLiteral("&Atrybuty")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Wstaw")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(fieldsGrid);
    layout->addLayout(buttons);
    // The dialog takes its size from the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connectGuarded(browse, &QToolButton::clicked, this, [this](bool) { pickFile(); });
    m_url->setFocus();
}

void HyperlinkDialog::pickFile()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Odnosnik do ....");
    q.folder = startFolder(services().projectPath());
    q.filter = QStringLiteral("Wszystkie pliki (*.*) (*);;Dokumenty sieci WEB (*.htm;*.html) (*.htm *.html)");
    const std::optional<QString> file = Prompt::instance().openFile(this, q);
    // A cancelled or empty answer keeps the address as it was.
    if (file && !file->isEmpty())
        m_url->setEditText(services().ResourcePath(*file));
}

LinkMarkup::Fields HyperlinkDialog::fields() const
{
    LinkMarkup::Fields f;
    // currentText of the editable combo is its edit text, so a typed address counts.
    f.url = m_url->currentText();
    f.email = m_email->text();
    f.subject = m_subject->text();
    f.name = m_bookmark->text();
    // Only a chosen entry counts. With no current index the target stays empty.
    f.target = m_target->currentIndex() >= 0 ? m_target->currentText() : QString();
    f.style = m_style->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Todnies);
    // Plain text, taken as typed, new lines included. It becomes the link's content.
    f.content = m_content->toPlainText();
    return f;
}

void HyperlinkDialog::setFields(const LinkMarkup::Fields& f)
{
    m_url->setEditText(f.url);
    m_email->setText(f.email);
    m_subject->setText(f.subject);
    m_bookmark->setText(f.name);
    // findText returns -1 for an empty or unknown target, which leaves no entry chosen. fields()
    // reads that back as an empty target, so an empty target survives a round trip.
    m_target->setCurrentIndex(m_target->findText(f.target));
    m_style->setText(f.style);
    m_content->setPlainText(f.content);
}

QString HyperlinkDialog::markup() const { return LinkMarkup::build(fields()); }

void HyperlinkDialog::insertLink(EditorServices& services) { launchGetter<HyperlinkDialog>(services); }

// Enter::Ignore keeps Enter from accepting the dialog, so in the memo it adds a new line.
CommentDialog::CommentDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("komenytarz"), QStringLiteral("Edytor komentarza:"),
                   DialogKeys::Enter::Ignore, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_comment = memo(this, "Memo1", selectedText(services));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("komentarze.html")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_comment);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_comment->setFocus();
}

QString CommentDialog::text() const { return m_comment->toPlainText(); }
void CommentDialog::setText(const QString& text) { m_comment->setPlainText(text); }

// The memo's text goes into the comment unchanged.
QString CommentDialog::markup() const { return LinkMarkup::comment(text()); }

void CommentDialog::insertComment(EditorServices& services) { launchGetter<CommentDialog>(services); }
