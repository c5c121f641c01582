/*
 * Builds a two-tab dialog for starting a document: a list of stored templates with buttons to add,
 * remove and mark the default, and an icon list of four generators. Creating from a template,
 * editing one or running a generator closes the dialog with accept(). Actions that must outlive
 * the dialog (the update of linked documents, each generator) are stored in m_after, and run()
 * calls them only after the dialog object is gone. The default-template box is filled from
 * settings at construction and written back by done() on every close.
 */
#include "editor/site/newdocumentdialog.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/services/settings.h"
#include "editor/site/templatedocuments.h"
#include "editor/site/templatestore.h"
#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/ui/cancelbutton.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Item role that holds a generator's picture number, read back by runGenerator().
constexpr int kPictureRole = Qt::UserRole + 1;

// A plain tool button for the template folder row; an empty text leaves room for an icon set
// later, as for the help button.
QToolButton* folderButton(QWidget* parent, const char* name, const QString& hint, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setText(text);
    return b;
}

} // namespace

NewDocumentDialog::NewDocumentDialog(EditorServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("szablony_generatoryfrm"));
    setWindowTitle(QStringLiteral("Nowy dokument HTML:"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // Page "&Szablony:".
    auto* templatesPage = new QWidget(m_pages);
    templatesPage->setObjectName(QStringLiteral("TabSheet1"));
    m_templates = new QListWidget(templatesPage);
    m_templates->setObjectName(QStringLiteral("lv_szabl"));
    m_templates->setViewMode(QListView::ListMode);
    m_templates->setIconSize({36, 36});
    m_templates->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A context-menu action on the template list that does the same as the "update linked
    // documents" push button below.
    auto* ua = new QAction(QStringLiteral("&Uaktualnij powiązania"), m_templates);
    ua->setObjectName(QStringLiteral("ua"));
    m_templates->addAction(ua);
    connectGuarded(ua, &QAction::triggered, this, [this](bool) { updateLinked(); });
    connectGuarded(m_templates, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { newFromSelected(); });

    m_default = new QLineEdit(templatesPage);
    m_default->setObjectName(QStringLiteral("Edit1"));
    auto* defaultLabel = new QLabel(QStringLiteral("&Szablon domyślny:"), templatesPage);
    defaultLabel->setBuddy(m_default);

    auto* add = folderButton(templatesPage, "SpeedButton4", QStringLiteral("Dodaj nowy szablon"), QStringLiteral("+"));
    auto* remove = folderButton(templatesPage, "SpeedButton5", QStringLiteral("Usuń szablon"), QStringLiteral("-"));
    auto* removeAll
        = folderButton(templatesPage, "SpeedButton6", QStringLiteral("Usuń wszystkie szablony"), QStringLiteral("--"));
    auto* makeDefault = folderButton(templatesPage, "SpeedButton7", QStringLiteral("Ustawia wybrany szablon jako domyślny"),
                                     QStringLiteral("*"));
    auto* help = folderButton(templatesPage, "SpeedButton9", QStringLiteral("Przeczytaj o szablonach w pomocy"), {});
    help->setIcon(Glyphs::dialogButton(4));
    connectGuarded(add, &QAbstractButton::clicked, this, [this](bool) { addTemplate(); });
    connectGuarded(remove, &QAbstractButton::clicked, this, [this](bool) { deleteTemplate(); });
    connectGuarded(removeAll, &QAbstractButton::clicked, this, [this](bool) { deleteAllTemplates(); });
    connectGuarded(makeDefault, &QAbstractButton::clicked, this, [this](bool) { setDefault(); });
    connectGuarded(help, &QAbstractButton::clicked, this, [this](bool) { m_services.ShowHelp(QStringLiteral("szablony.html")); });

    auto* folderButtons = new QHBoxLayout;
    for (QToolButton* b : {add, remove, removeAll, makeDefault})
        folderButtons->addWidget(b);
    folderButtons->addStretch();
    folderButtons->addWidget(help);
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(defaultLabel);
    defaultRow->addWidget(m_default, 1);
    auto* templatesLayout = new QVBoxLayout(templatesPage);
    templatesLayout->addWidget(m_templates, 1);
    templatesLayout->addLayout(defaultRow);
    templatesLayout->addLayout(folderButtons);
    m_pages->addTab(templatesPage, QStringLiteral("&Szablony:"));

    // Page "&Generatory:".
    auto* generatorsPage = new QWidget(m_pages);
    generatorsPage->setObjectName(QStringLiteral("TabSheet2"));
    m_generators = new QListWidget(generatorsPage);
    m_generators->setObjectName(QStringLiteral("ListView1"));
    m_generators->setViewMode(QListView::IconMode);
    m_generators->setIconSize({36, 36});
    m_generators->setMovement(QListView::Static);
    m_generators->setResizeMode(QListView::Adjust);
    m_generators->setGridSize({150, 84});
    m_generators->setWordWrap(true);
    // The four generators: caption, picture number stored on the item at kPictureRole, and icon.
    // runGenerator() switches on that number, so a new entry needs a matching case there.
    const struct {
        const char* caption;
        Generator picture;
        Glyphs::Glyph glyph;
    } generators[] = {
        {"Szybki start", QuickStart, Glyphs::Glyph::QuickStart},
        {"Styl CSS", CssStyle, Glyphs::Glyph::Css},
        {"Ramki", Frames, Glyphs::Glyph::FrameWizard},
        {"Animowany obrazek GIF", AnimatedGif, Glyphs::Glyph::AnimatedGif},
    };
    for (const auto& g : generators) {
        auto* item = new QListWidgetItem(Glyphs::icon(g.glyph), QString::fromUtf8(g.caption),
                                         m_generators);
        item->setData(kPictureRole, int(g.picture));
    }
    connectGuarded(m_generators, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { runGenerator(); });
    auto* generatorsLayout = new QVBoxLayout(generatorsPage);
    generatorsLayout->addWidget(m_generators);
    m_pages->addTab(generatorsPage, QStringLiteral("&Generatory:"));

    // Below the pages.
    auto* edit = new QPushButton(QStringLiteral("&Edytuj"), this);
    edit->setObjectName(QStringLiteral("SpeedButton8"));
    edit->setToolTip(QStringLiteral("Pozwoli Ci zmienić ten szablon"));
    auto* update = new QPushButton(QStringLiteral("Uaktualnij powiązane dokumenty"), this);
    update->setObjectName(QStringLiteral("SpeedButton2"));
    update->setToolTip(QStringLiteral("Jeśli szablon był zmieniany, uaktualnia nowym szablonem wszystkie dokumenty "
                                      "wykonane na jego podstawie"));
    auto* close = new QPushButton(Glyphs::dialogButton(1), QStringLiteral("&Zamknij"), this);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    // None of them becomes an auto-default button, so a focused button ignores Return and the key
    // reaches keyPressEvent, which creates a document from the selected template.
    for (QPushButton* b : {edit, update, close})
        b->setAutoDefault(false);
    connectGuarded(edit, &QAbstractButton::clicked, this, [this](bool) { editTemplate(); });
    connectGuarded(update, &QAbstractButton::clicked, this, [this](bool) { updateLinked(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    CancelButton::install(close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(edit);
    buttons->addWidget(update);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(520, 380);

    // FormShow.
    m_default->setText(m_services.settings().DefaultTemplate);
    listTemplates();
}

void NewDocumentDialog::run(EditorServices& services)
{
    std::function<void()> after;
    {
        // The dialog lives only in this block. Its destructor runs, and done() has already saved
        // the default template, before the stored action runs, so an action that opens another
        // window does not sit on top of this one.
        NewDocumentDialog dialog(services, services.dialogParent());
        Modal::exec(&dialog);
        // Moved out because the member dies with the dialog; an empty function means the dialog
        // closed with nothing left to do.
        after = std::move(dialog.m_after);
    }
    if (after)
        after();
}

void NewDocumentDialog::listTemplates()
{
    m_templates->clear();
    const QIcon icon = Glyphs::icon(Glyphs::Glyph::Template);
    for (const QString& caption : Templates::captions())
        new QListWidgetItem(icon, caption, m_templates);
}

QString NewDocumentDialog::selectedCaption() const
{
    // A current item is not enough, it must also be selected. Otherwise the caption is empty,
    // which every caller treats as no choice.
    const QListWidgetItem* item = m_templates->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void NewDocumentDialog::newFromSelected()
{
    const QString caption = selectedCaption();
    if (caption.isEmpty())
        return;
    // The template file and its list of linked documents are both found from the caption.
    TemplateDocuments::newFromTemplate(m_services, Templates::templatePath(caption), Templates::linkListPath(caption));
    accept();
}

void NewDocumentDialog::addTemplate()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Wybierz domyslny szablon:");
    // The file question starts in the project folder, or in the home folder when no project path
    // is set.
    q.folder = m_services.projectPath().isEmpty() ? QDir::homePath() : m_services.projectPath();
    q.filter = QStringLiteral("Szablony (*.mtp);;Dokumenty HTML (*.htm *.html);;Arkusze stylów (*.css);;"
                              "Pliki tekstowe (*.txt);;Pliki CDF (*.cdf);;Szablony innego edytora (*.tpl);;"
                              "Wszystkie pliki (*)");
    const auto chosen = Prompt::instance().openFile(this, q);
    // A name already taken leaves the copy in temp/tmp.fil and the list as it was.
    QString error;
    // A cancelled or empty choice goes straight on to refresh the list. A failed add returns
    // without refreshing and shows an error only when Templates::add gave a message.
    if (chosen && !chosen->isEmpty() && !Templates::add(*chosen, &error)) {
        if (!error.isEmpty())
            ErrorBox::show(error);
        return;
    }
    listTemplates();
}

void NewDocumentDialog::deleteTemplate()
{
    const QString caption = selectedCaption();
    if (!caption.isEmpty())
        Templates::remove(caption);
    // The list is read again even when nothing was selected.
    listTemplates();
}

void NewDocumentDialog::deleteAllTemplates()
{
    if (!Prompt::instance().yesNo(this, QStringLiteral("Napewno ?"), QStringLiteral("Czy napewno usunąc wszystkie szablony ?")))
        return;
    // The list keeps its items until the dialog opens again.
    Templates::removeAll();
}

void NewDocumentDialog::setDefault()
{
    const QString caption = selectedCaption();
    if (caption.isEmpty())
        return;
    // Stores the full template path, not the caption, in both the setting and the box; done()
    // writes the box into the setting again on close.
    m_services.settings().DefaultTemplate = Templates::templatePath(caption);
    m_default->setText(Templates::templatePath(caption));
}

void NewDocumentDialog::editTemplate()
{
    const QString caption = selectedCaption();
    if (caption.isEmpty())
        return;
    // The template file itself opens in the editor, and then the dialog closes.
    m_services.openDocument(Templates::templatePath(caption));
    accept();
}

void NewDocumentDialog::updateLinked()
{
    const QString caption = selectedCaption();
    if (caption.isEmpty())
        return;
    const QString links = Templates::linkListPath(caption);
    // Without a link list there are no documents made from this template to update, so only a
    // message is shown and the dialog stays open.
    if (!QFileInfo::exists(links)) {
        Prompt::instance().message(this, TemplateDocuments::plainCaption(parentWidget()),
                                   TemplateDocuments::NoLinksMessage, QMessageBox::Ok, Prompt::Icon::None);
        return;
    }
    // The owner is the dialog's parent because the dialog no longer exists when m_after runs; the
    // paths are captured by value for the same reason.
    QWidget* owner = parentWidget();
    m_after = [owner, templ = Templates::templatePath(caption), links] {
        TemplateDocuments::runUpdate(owner, templ, links);
    };
    accept();
}

void NewDocumentDialog::runGenerator()
{
    const QListWidgetItem* item = m_generators->currentItem();
    // No selection gives 0, which matches no case: m_after stays empty, yet the dialog still
    // closes.
    const int picture = item && item->isSelected() ? item->data(kPictureRole).toInt() : 0;
    // The actions keep a reference to the services, not to this dialog, because they run after the
    // dialog is destroyed.
    EditorServices& s = m_services;
    switch (picture) {
    case QuickStart:
        m_after = [&s] { s.runCommand(QStringLiteral("ToolbarButton9711Click")); };
        break;
    case CssStyle:
        m_after = [&s] {
            s.runCommand(QStringLiteral("ToolbarButton9711Click"));
            s.runCommand(QStringLiteral("ToolbarButton9715Click"));
        };
        break;
    case Frames:
        m_after = [&s] {
            // A fresh document gets the bare HTML text before the frame command runs on it.
            s.newDocument();
            s.InsertText(QStringLiteral("<HTML>|</HTML>"));
            s.runCommand(QStringLiteral("ToolbarButton9738Click"));
        };
        break;
    case AnimatedGif:
        m_after = [&s] {
            // The program is looked up in the program folder. On failure, the warning names the
            // full path and the launcher's error and is parented to the services' dialog parent,
            // since this dialog is gone.
            const QString program = ProgramDir::get() + QStringLiteral("/gifweave");
            QString error;
            if (!Launcher::startDetached({program, {}, {}}, &error))
                Prompt::instance().warning(s.dialogParent(), QStringLiteral("Uruchamianie programu:"),
                                           QStringLiteral("Nie mogę uruchomić programu ") + program
                                               + QStringLiteral(": ") + error);
        };
        break;
    }
    accept();
}

void NewDocumentDialog::done(int result)
{
    // FormClose: a path typed into the box becomes the default.
    m_services.settings().DefaultTemplate = m_default->text();
    QDialog::done(result);
}

void NewDocumentDialog::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter try the selected template; with nothing selected, nothing happens and the
    // dialog stays open. Other keys, Escape among them, go to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runGuarded([this] { newFromSelected(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
