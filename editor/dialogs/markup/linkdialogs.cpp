#include "editor/dialogs/markup/linkdialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogwidgets.h"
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

using namespace DialogWidgets;

namespace {

QString selectedText(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    return editor ? editor->selectedText() : QString();
}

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
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(page1, Glyphs::icon(QStringLiteral("link")), QStringLiteral("&Odnośnik URL"));
    PageControl1->addTab(page2, Glyphs::icon(QStringLiteral("comment")), QStringLiteral("Adresat listu &e-mail"));

    ComboBox1 = editableCombo(page1, "ComboBox1",
                              {QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("mailto:"),
                               QStringLiteral("gopher://"), QStringLiteral("nntp://"), QStringLiteral("telnet://"),
                               QStringLiteral("news:"), QStringLiteral("newsrc:")});
    ComboBox1->setEditText(QString());
    auto* pick = new QToolButton(page1);
    pick->setObjectName(QStringLiteral("SpeedButton5"));
    pick->setIcon(Glyphs::icon(QStringLiteral("open")));
    pick->setText(QStringLiteral("..."));
    ComboBox4 = listCombo(page1, "ComboBox4",
                          {QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_top"),
                           QStringLiteral("_parent")});
    auto* grid1 = new QGridLayout(page1);
    grid1->addWidget(label(page1, QStringLiteral("Adres &URL:"), ComboBox1), 0, 0);
    grid1->addWidget(ComboBox1, 0, 1);
    grid1->addWidget(pick, 0, 2);
    grid1->addWidget(label(page1, QStringLiteral("Okno do&celowe:"), ComboBox4), 1, 0);
    grid1->addWidget(ComboBox4, 1, 1);

    combobox3 = lineEdit(page2, "combobox3");
    Edit6 = lineEdit(page2, "Edit6");
    auto* grid2 = new QGridLayout(page2);
    grid2->addWidget(label(page2, QStringLiteral("Adres &e-mail:"), combobox3), 0, 0);
    grid2->addWidget(combobox3, 0, 1);
    grid2->addWidget(label(page2, QStringLiteral("&Temat listu:"), Edit6), 1, 0);
    grid2->addWidget(Edit6, 1, 1);

    Edit2 = lineEdit(this, "Edit2");
    edit7 = memo(this, "edit7", selectedText(services));
    Edit4 = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton6"), Edit4);

    auto* fieldsGrid = new QGridLayout;
    fieldsGrid->addWidget(label(this, QStringLiteral("&Nazwa odnośnika (dla utworzenia zakładki):"), Edit2), 0, 0, 1, 2);
    fieldsGrid->addWidget(Edit2, 1, 0, 1, 2);
    fieldsGrid->addWidget(label(this, QStringLiteral("&Opis odnośnika:"), edit7), 2, 0, 1, 2);
    fieldsGrid->addWidget(edit7, 3, 0, 1, 2);
    fieldsGrid->addWidget(label(this, QStringLiteral("&Styl:"), Edit4), 4, 0, 1, 2);
    fieldsGrid->addWidget(Edit4, 5, 0);
    fieldsGrid->addWidget(style, 5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("linki.html")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Todnies,
                                            QStringLiteral("&Atrybuty")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Wstaw")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(fieldsGrid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) { pickFile(); });
    ComboBox1->setFocus();
}

void HyperlinkDialog::pickFile()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Odnosnik do ....");
    q.folder = startFolder(services().projectPath());
    q.filter = QStringLiteral("Wszystkie pliki (*.*) (*);;Dokumenty sieci WEB (*.htm;*.html) (*.htm *.html)");
    const std::optional<QString> file = Prompt::instance().openFile(this, q);
    if (file && !file->isEmpty())
        ComboBox1->setEditText(services().ResourcePath(*file));
}

LinkMarkup::Fields HyperlinkDialog::fields() const
{
    LinkMarkup::Fields f;
    f.url = ComboBox1->currentText();
    f.email = combobox3->text();
    f.subject = Edit6->text();
    f.name = Edit2->text();
    f.target = ComboBox4->currentIndex() >= 0 ? ComboBox4->currentText() : QString();
    f.style = Edit4->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Todnies);
    f.content = edit7->toPlainText();
    return f;
}

void HyperlinkDialog::setFields(const LinkMarkup::Fields& f)
{
    ComboBox1->setEditText(f.url);
    combobox3->setText(f.email);
    Edit6->setText(f.subject);
    Edit2->setText(f.name);
    ComboBox4->setCurrentIndex(ComboBox4->findText(f.target));
    Edit4->setText(f.style);
    edit7->setPlainText(f.content);
}

QString HyperlinkDialog::markup() const { return LinkMarkup::build(fields()); }

void HyperlinkDialog::insertLink(EditorServices& services) { launchGetter<HyperlinkDialog>(services); }

CommentDialog::CommentDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("komenytarz"), QStringLiteral("Edytor komentarza:"),
                   DialogKeys::Enter::Ignore, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Memo1 = memo(this, "Memo1", selectedText(services));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("komentarze.html")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Memo1->setFocus();
}

QString CommentDialog::text() const { return Memo1->toPlainText(); }
void CommentDialog::setText(const QString& text) { Memo1->setPlainText(text); }

QString CommentDialog::markup() const { return LinkMarkup::comment(text()); }

void CommentDialog::insertComment(EditorServices& services) { launchGetter<CommentDialog>(services); }
