/*
 * Builds and runs the editor's main window. It creates rows of toolbars, a splitter that holds a
 * left tab panel (file browser, tag box, user-element categories, MySQL page) beside the main
 * pages around the document tabs, and a four-label status bar. The constructor calls buildWindow,
 * buildDocuments and startUp in that order. Entry points then replace inert feature windows, and
 * command registrars run last. startUp reads colours, settings and recent files. The first show
 * restores geometry, layout and stored widget properties and opens a command-line file; closing
 * writes everything back before the documents are asked to close.
 */
#include "editor/window/mainwindow.h"

#include "editor/window/mainwindowtoolbars.h"

#include "editor/documents/documents.h"
#include "editor/services/glyphs.h"
#include "editor/text/highlighters.h"
#include "editor/window/commandtable.h"
#include "editor/window/dockhost.h"
#include "editor/window/recentfiles.h"
#include "editor/window/splashscreen.h"
#include "platform/core/datapaths.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/actions.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QMutex>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include <stdexcept>

using MainWindowToolbars::kToolbars;
using MainWindowToolbars::ToolbarDef;

namespace {

// Text of the fourth, stretching status panel, set when buildStatusBar creates it.
const QString kGreeting = QStringLiteral("Witaj w edytorze Kestrune 4.1. Życzymy Tobie wszystkiego najlepszego!");
// Caption that startUp hands to ErrorBox for every failure shown from then on.
const QString kErrorCaption = QStringLiteral("Nabroiło się:");
// Passed to both saveState and restoreState. Qt's restoreState refuses a state saved under a
// different number, so raising it discards stored toolbar layouts.
const int kLayoutVersion = 1;

// The stored "layout": Qt's state of the toolbars, and whether the help
// window is docked, behind a mark of our own. A value without the mark is
// Qt's state alone, as stored before the help window could dock.
const quint32 kLayoutMark = 0x4B4C4159; // "KLAY"

// Decoded stored layout. helpDocked defaults to false, so a value without the mark leaves the help
// window floating.
struct StoredLayout {
    QByteArray windowState;
    bool helpDocked = false;
};

// Writes the mark, format 1, Qt's state and the help flag. The stream version is fixed to Qt 6.0,
// matching decodeLayout, so the bytes read back the same whichever Qt version runs.
QByteArray encodeLayout(const StoredLayout& layout)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kLayoutMark << qint32(1) << layout.windowState << layout.helpDocked;
    return bytes;
}

// The file panel's icons without a look into each file: Qt's own provider
// asks the MIME database about every entry's contents, and the style about
// the folder picture, on the main thread, as a folder is listed (at
// start-up, every folder on the way to the home folder). Files by their
// names; the pictures are looked up once. No column shows the type. Asked
// from the models' threads too.
class FilePanelIcons : public QFileIconProvider {
public:
    // The tree shows folders, the list files; each model lists both, and
    // the pictures of what its view never shows are not looked up.
    enum class Shows { Folders,
                       Files };
    // Only the folder provider fetches the drive and folder pictures, once, here. The file
    // provider leaves them null and returns null for drives and folders, which its list never
    // shows.
    explicit FilePanelIcons(Shows shows)
        : m_shows(shows)
    {
        if (m_shows == Shows::Folders) {
            m_drive = QFileIconProvider::icon(Drive);
            m_folder = QFileIconProvider::icon(Folder);
        }
    }
    QIcon icon(const QFileInfo& info) const override
    {
        // Roots are tested before isDir because a drive is also a directory.
        if (info.isRoot())
            return m_drive;
        if (info.isDir())
            return m_folder;
        if (m_shows == Shows::Folders)
            return {};
        // The icon name comes from the file name's extension alone (MatchExtension), so no file is
        // opened. For example, every ".html" file shares one lookup.
        const QString name = m_mime.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).iconName();
        // The lock guards m_file and m_themed, the only members icon() changes, because the
        // models' threads call in alongside the main thread.
        QMutexLocker lock(&m_mutex);
        auto it = m_themed.constFind(name);
        // Each icon name is looked up in the theme once. A name the theme lacks caches the generic
        // file picture under that name, and the generic picture itself is fetched only on first
        // need.
        if (it == m_themed.constEnd()) {
            QIcon themed = QIcon::fromTheme(name);
            if (themed.isNull()) {
                if (m_file.isNull())
                    m_file = QFileIconProvider::icon(File);
                themed = m_file;
            }
            it = m_themed.insert(name, themed);
        }
        return *it;
    }
    // The type comes from the name alone: "Folder" for directories, otherwise the suffix, so
    // "index.html" gives "html" and a file without a suffix gives an empty type.
    QString type(const QFileInfo& info) const override { return info.isDir() ? QStringLiteral("Folder") : info.suffix(); }

private:
    const Shows m_shows;
    QIcon m_drive;
    QIcon m_folder;
    QMimeDatabase m_mime;
    // mutable because icon() is const yet fills the cache.
    mutable QMutex m_mutex;
    mutable QIcon m_file;
    mutable QHash<QString, QIcon> m_themed;
};

// One for the trees and one for the lists of every panel, never deleted:
// the models' own threads may ask them until the models are gone.
QFileIconProvider* filePanelIcons(FilePanelIcons::Shows shows)
{
    // Function-local statics are built on the first call; C++ runs each initialisation once even
    // if threads race to it.
    static auto* folders = new FilePanelIcons(FilePanelIcons::Shows::Folders);
    static auto* files = new FilePanelIcons(FilePanelIcons::Shows::Files);
    return shows == FilePanelIcons::Shows::Folders ? folders : files;
}

// Three outcomes. A wrong mark or format returns the bytes unchanged as Qt's own state with help
// not docked. A marked value that reads short returns an empty layout, which restoreState rejects.
// Anything else returns the decoded pair.
StoredLayout decodeLayout(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    // Starting at 0 means a value too short to hold even the mark fails the mark test and is
    // treated as Qt's state.
    quint32 mark = 0;
    qint32 format = 0;
    in >> mark >> format;
    if (mark != kLayoutMark || format != 1)
        return {bytes, false};
    StoredLayout layout;
    in >> layout.windowState >> layout.helpDocked;
    if (in.status() != QDataStream::Ok)
        return {};
    return layout;
}

// How they first share the top dock, row by row, in a window of the
// designed width.
const QList<QStringList> kToolbarRows = {
    {QStringLiteral("tlb_main"), QStringLiteral("tlb_czeste"), QStringLiteral("tlb_tools")},
    {QStringLiteral("tlb_tekst"), QStringLiteral("tlb_tabele")},
    {QStringLiteral("tlb_forms"), QStringLiteral("tlb_script"), QStringLiteral("tlb_mm"), QStringLiteral("tlb_php")},
};

// Published properties the store keeps besides the settings.
struct StoredProp {
    const char* component;
    const char* property;
};
// Each component is an object name found with findChild at save and restore, and the property
// picks how the value is read and written. A component no child carries is skipped both ways.
const StoredProp kStoredProps[] = {
    {"pgcntrl_left", "Width"},
    {"pgcntrl_left", "Visible"},
    {"trv_dir", "Height"},
    {"CheckBox1", "Checked"},
    {"CheckBox2", "Checked"},
    {"host", "Text"},
    {"user", "Text"},
    {"db", "Text"},
    {"Panel8", "Height"},
};

// Joins component and property with a dot; for example {"trv_dir", "Height"} gives
// "trv_dir.Height".
QString storedKey(const StoredProp& p)
{
    return QString::fromLatin1(p.component) + QLatin1Char('.') + QString::fromLatin1(p.property);
}

// A width or height inside a splitter is the splitter's share for it.
void setExtent(QWidget* w, int extent, bool horizontal)
{
    // Example: sizes {200, 300, 500}, index 1, extent 400. Total is 1000, rest 600 and others 700.
    // The other panes become 200*600/700 = 171 and 500*600/700 = 428, so the list is {171, 400,
    // 428}; integer division loses 1.
    auto* splitter = qobject_cast<QSplitter*>(w->parentWidget());
    if (splitter && splitter->orientation() == (horizontal ? Qt::Horizontal : Qt::Vertical)) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(w);
        int total = 0;
        for (int s : sizes)
            total += s;
        // Nothing changes when the widget is not in the list, is the only pane, or the splitter
        // has no sizes yet.
        if (index < 0 || sizes.size() < 2 || total <= 0)
            return;
        // The requested extent is clamped to what the splitter holds, so a stored width larger
        // than the window cannot push other panes below zero.
        extent = qBound(0, extent, total);
        const int rest = total - extent;
        int others = total - sizes.at(index);
        // When the other panes are all zero, they share the rest evenly instead of by their old
        // proportions.
        for (int i = 0; i < sizes.size(); ++i) {
            if (i == index)
                sizes[i] = extent;
            else
                sizes[i] = others > 0 ? sizes.at(i) * rest / others : rest / (sizes.size() - 1);
        }
        splitter->setSizes(sizes);
    } else if (horizontal) {
        w->resize(extent, w->height());
    } else {
        w->resize(w->width(), extent);
    }
}

} // namespace

MainWindow::MainWindow(MainOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
{
    m_services = makeServices();
    setObjectName(QStringLiteral("frm_mainfrm"));
    // The designed size and position; restoreLayout replaces both with stored geometry when there
    // is any.
    resize(708, 590);
    move(438, 240);

    m_registry = std::make_unique<RegistryStore>(QStringLiteral("kestrune"), m_options.registryPath);
    m_store = std::make_unique<SettingsStore>(*m_registry);
    m_recentFiles = std::make_unique<RecentFiles>(DataPaths::under(QStringLiteral("\\dane\\mru.ini")));
    m_actions = new Actions(this);
    m_highlighters = new Highlighters(this);
    // Each feature slot starts with an inert object, so calls such as
    // m_userElements->LoadMacroCategories() need no null check. Entry points may replace them
    // later.
    m_help = std::make_unique<InertHelpWindow>();
    m_projects = std::make_unique<InertProjectsWindow>();
    m_userElements = std::make_unique<InertUserElements>();
    m_tagEditor = std::make_unique<InertTagEditorPanel>();
    m_editorAids = std::make_unique<InertEditorAids>();
    m_mysql = std::make_unique<InertMySqlPanel>();
    // Shared with the error-message builder that startUp gives ErrorBox. That builder dereferences
    // it on each error, so the address read from the settings in step 8 reaches it.
    m_errorAddress = std::make_shared<QString>(SettingsStore::DefaultErrorAddress);

    buildWindow();
    buildDocuments();
    startUp();

    // The windows the program creates after the main window and keeps.
    const EntryPoints& ep = m_options.entryPoints;
    runGuarded([&] {
        if (ep.help)
            if (auto h = ep.help(*this))
                m_help = std::move(h);
    });
    runGuarded([&] {
        if (ep.pagedResults)
            m_pagedResults = ep.pagedResults(*this);
    });
    runGuarded([&] {
        if (ep.htmlExport)
            m_htmlExport = ep.htmlExport(*this);
    });

    // Last, the handlers: the window's and the documents' own, then each
    // feature's.
    registerCommands();
    // Feature registrars run after registerCommands, each through runGuarded, with the command
    // table and services.
    for (const CommandRegistrar& registrar : ep.commands)
        runGuarded([&] { registrar(*m_commands, *m_services); });
}

MainWindow::~MainWindow()
{
    // The check skips a splash that no longer exists.
    if (m_splash)
        delete m_splash.data();
    // Windows of the entry points go before the widgets they may sit in.
    m_diagram.reset();
    m_linkChecker.reset();
    m_htmlExport.reset();
    m_pagedResults.reset();
    m_mysql.reset();
    m_editorAids.reset();
    m_tagEditor.reset();
    m_userElements.reset();
    m_projects.reset();
    m_help.reset();
}

QString MainWindow::ProgramTitle() { return QStringLiteral("Tervion Software: Kestrune 4.1 PHP"); }

// ---------------------------------------------------------------- window

void MainWindow::buildWindow()
{
    menuBar()->setObjectName(QStringLiteral("menu_mainmenu"));

    QHash<QString, QToolBar*> byName;
    // Each definition yields one toolbar, found afterwards by object name. A name that kToolbars
    // does not define leaves its member null.
    for (const ToolbarDef& def : kToolbars) {
        auto* tb = new QToolBar(QString::fromUtf8(def.title), this);
        tb->setObjectName(QString::fromLatin1(def.name));
        tb->setIconSize(QSize(16, 16));
        byName.insert(tb->objectName(), tb);
    }
    m_mainToolbar = byName.value(QStringLiteral("tlb_main"));
    m_htmlBasicsToolbar = byName.value(QStringLiteral("tlb_czeste"));
    m_textToolbar = byName.value(QStringLiteral("tlb_tekst"));
    m_toolsToolbar = byName.value(QStringLiteral("tlb_tools"));
    m_tablesToolbar = byName.value(QStringLiteral("tlb_tabele"));
    m_formsToolbar = byName.value(QStringLiteral("tlb_forms"));
    m_scriptsToolbar = byName.value(QStringLiteral("tlb_script"));
    m_mediaToolbar = byName.value(QStringLiteral("tlb_mm"));
    m_phpToolbar = byName.value(QStringLiteral("tlb_php"));
    // A break comes before every row except the first. This gives three bars, then two, then four,
    // on three lines of the top area.
    for (int row = 0; row < kToolbarRows.size(); ++row) {
        if (row > 0)
            addToolBarBreak(Qt::TopToolBarArea);
        for (const QString& name : kToolbarRows.at(row))
            addToolBar(Qt::TopToolBarArea, byName.value(name));
    }

    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("splitter_main"));
    // Panes cannot be collapsed to zero by dragging.
    m_mainSplitter->setChildrenCollapsible(false);
    buildLeftPanel();
    buildMainPages();
    setCentralWidget(m_mainSplitter);
    // The left panel keeps its width as the window grows and the right side takes the change. The
    // initial 215 + 493 equals the designed window width of 708.
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setSizes({215, 493});

    buildStatusBar();
    buildCommands();
}

void MainWindow::showFolder(const QString& path)
{
    // The cast relies on buildLeftPanel giving the tree a QFileSystemModel.
    auto* folders = static_cast<QFileSystemModel*>(m_folderTree->model());
    const QModelIndex index = folders->index(path);
    // A path the model does not know gives an invalid index, and the tree, list and box stay as
    // they were.
    if (!index.isValid())
        return;
    // The tree's current folder names the list's folder and the box's text.
    m_folderTree->setCurrentIndex(index);
    m_folderTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// Example: the box holds drives and the home folder. Choosing /tmp adds one entry marked with
// kChosenRole. Moving on to /var removes it and adds /var. Moving to a drive removes the marked
// entry and selects the drive's own.
void MainWindow::nameFolder(const QString& path)
{
    // Drives and the home folder stay in the box; any other folder has one
    // entry of its own, replaced as the folder changes.
    constexpr int kChosenRole = Qt::UserRole + 1;
    const int chosen = m_folderBox->findData(true, kChosenRole);
    if (chosen >= 0 && m_folderBox->itemData(chosen).toString() != path)
        m_folderBox->removeItem(chosen);
    int index = m_folderBox->findData(path);
    if (index < 0) {
        m_folderBox->addItem(QDir::toNativeSeparators(path), path);
        index = m_folderBox->count() - 1;
        m_folderBox->setItemData(index, true, kChosenRole);
    }
    m_folderBox->setCurrentIndex(index);
}

// Pages are parented to the tab widget and appended in call order. Their object names let
// findChild and the stored properties reach them.
QWidget* MainWindow::makePage(QTabWidget* tabs, const QString& name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

void MainWindow::buildLeftPanel()
{
    m_leftPages = new QTabWidget(m_mainSplitter);
    m_leftPages->setObjectName(QStringLiteral("pgcntrl_left"));
    m_leftPages->setMinimumWidth(215);
    // Four captions do not fit side by side in the panel's width.
    m_leftPages->setTabPosition(QTabWidget::West);
    // Captions stay whole; when the window is too low for them, they scroll.
    m_leftPages->setUsesScrollButtons(true);
    m_leftPages->setElideMode(Qt::ElideNone);
    // The filter watches the panel being shown or hidden so updateTicks keeps the menu ticks in
    // step; see eventFilter.
    m_leftPages->installEventFilter(this);
    // Docked windows become pages of m_leftPages, as dockProjects and dockHelp show by making them
    // current.
    m_leftDock = new DockHost(m_leftPages);
    m_mainSplitter->addWidget(m_leftPages);

    // "&Mój komputer": folders above, their files below.
    m_myComputerPage = makePage(m_leftPages, QStringLiteral("tbs_mycomp"), QStringLiteral("&Mój komputer"));
    auto* myLayout = new QVBoxLayout(m_myComputerPage);
    myLayout->setContentsMargins(2, 2, 2, 2);
    m_folderBox = new QComboBox(m_myComputerPage);
    m_folderBox->setObjectName(QStringLiteral("cmb_dir"));
    myLayout->addWidget(m_folderBox);
    auto* dirSplitter = new QSplitter(Qt::Vertical, m_myComputerPage);
    dirSplitter->setObjectName(QStringLiteral("splitter_dir"));
    myLayout->addWidget(dirSplitter, 1);

    auto* folders = new QFileSystemModel(this);
    folders->setObjectName(QStringLiteral("trv_dir_model"));
    folders->setIconProvider(filePanelIcons(FilePanelIcons::Shows::Folders));
    // The tree's model lists folders and drives but no files.
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Rooting at the file system root lets showFolder find any absolute path.
    folders->setRootPath(QDir::rootPath());
    m_folderTree = new QTreeView(dirSplitter);
    m_folderTree->setObjectName(QStringLiteral("trv_dir"));
    m_folderTree->setModel(folders);
    // Only the name column stays visible.
    for (int c = 1; c < folders->columnCount(); ++c)
        m_folderTree->hideColumn(c);
    m_folderTree->header()->hide();

    auto* files = new QFileSystemModel(this);
    files->setObjectName(QStringLiteral("lst_file_model"));
    files->setIconProvider(filePanelIcons(FilePanelIcons::Shows::Files));
    // This model lists only files. It gets a root path when the tree's current folder changes.
    files->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    m_fileList = new QListView(dirSplitter);
    m_fileList->setObjectName(QStringLiteral("lst_file"));
    m_fileList->setModel(files);
    dirSplitter->addWidget(m_folderTree);
    dirSplitter->addWidget(m_fileList);

    // Each entry's text uses native separators, while its data keeps Qt's form. showFolder and
    // nameFolder compare against the data.
    for (const QFileInfo& drive : QDir::drives())
        m_folderBox->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()), drive.absoluteFilePath());
    m_folderBox->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    connect(m_folderBox, &QComboBox::activated, this, [this](int index) {
        runGuarded([&] { showFolder(m_folderBox->itemData(index).toString()); });
    });
    connect(m_folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, folders, files](const QModelIndex& current) {
                runGuarded([&] {
                    const QString path = folders->filePath(current);
                    // setRootPath returns that folder's index in the file model, which becomes the
                    // list's root, so the list shows only that folder's files.
                    m_fileList->setRootIndex(files->setRootPath(path));
                    nameFolder(path);
                });
            });
    // The tree fills in the background: once the folders above the current
    // one are read, it is brought into view again.
    connect(folders, &QFileSystemModel::directoryLoaded, this, [this, folders](const QString& loaded) {
        const QString current = folders->filePath(m_folderTree->currentIndex());
        // Example: loaded "/home" becomes "/home/", so a current "/home/user/docs" matches and is
        // scrolled to again, while "/homework" does not match.
        const QString below = loaded.endsWith(u'/') ? loaded : loaded + u'/';
        if (!current.isEmpty() && (current == loaded || current.startsWith(below)))
            m_folderTree->scrollTo(m_folderTree->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connectGuarded(m_fileList, &QListView::doubleClicked, this, [this](const QModelIndex&) { openFromFilePanel(); });
    // Runs before the tree is laid out, so firstShown scrolls to the folder once more.
    showFolder(QDir::homePath());

    // "Edytor tagów HTML": the tag box and its two options; the tag editor
    // panel adds its own controls.
    m_tagEditorPage = makePage(m_leftPages, QStringLiteral("tbs_editor"), QStringLiteral("Edytor tagów HTML"));
    auto* edLayout = new QVBoxLayout(m_tagEditorPage);
    edLayout->setContentsMargins(2, 2, 2, 2);
    m_tagBoxPanel = new QWidget(m_tagEditorPage);
    m_tagBoxPanel->setObjectName(QStringLiteral("Panel2"));
    auto* p2Layout = new QHBoxLayout(m_tagBoxPanel);
    // The tag box leaves 22 pixels of the panel free.
    p2Layout->setContentsMargins(0, 0, 22, 0);
    m_tagBox = new QComboBox(m_tagBoxPanel);
    m_tagBox->setObjectName(QStringLiteral("cmb_tags"));
    m_tagBox->setEditable(true);
    p2Layout->addWidget(m_tagBox);
    edLayout->addWidget(m_tagBoxPanel);
    m_doubleClickBox = new QCheckBox(QStringLiteral("&Dwuklik"), m_tagEditorPage);
    m_doubleClickBox->setObjectName(QStringLiteral("CheckBox1"));
    // Checked by default; restoreStoredProps then applies "CheckBox1.Checked" when it is stored.
    m_doubleClickBox->setChecked(true);
    m_autoUpdateBox = new QCheckBox(QStringLiteral("Autoaktualizcja"), m_tagEditorPage);
    m_autoUpdateBox->setObjectName(QStringLiteral("CheckBox2"));
    edLayout->addWidget(m_doubleClickBox);
    edLayout->addWidget(m_autoUpdateBox);
    edLayout->addStretch(1);

    // "Elementy &użytkownika": the category box keeps a typed text even
    // when no category is listed.
    m_userElementsPage = makePage(m_leftPages, QStringLiteral("TabSheet1"), QStringLiteral("Elementy &użytkownika"));
    auto* ueLayout = new QVBoxLayout(m_userElementsPage);
    ueLayout->setContentsMargins(2, 2, 2, 2);
    m_elementCategoryBox = new QComboBox(m_userElementsPage);
    m_elementCategoryBox->setObjectName(QStringLiteral("macros_category"));
    m_elementCategoryBox->setEditable(true);
    ueLayout->addWidget(m_elementCategoryBox);
    ueLayout->addStretch(1);
    // Choosing a category tells the user-elements object, which may be the inert default or the
    // one startUp installs.
    connectGuarded(m_elementCategoryBox, &QComboBox::activated, this,
                   [this](int) { m_userElements->categoryChanged(); });

    m_mysqlPage = makePage(m_leftPages, QStringLiteral("tbs_mysql"), QStringLiteral("My&SQL"));
    new QVBoxLayout(m_mysqlPage);
}

void MainWindow::buildMainPages()
{
    auto* right = new QWidget(m_mainSplitter);
    right->setObjectName(QStringLiteral("pnl_main"));
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainSplitter->addWidget(right);

    m_mainPages = new QTabWidget(right);
    m_mainPages->setObjectName(QStringLiteral("pgcntrl_main"));
    // The main page tabs sit at the bottom.
    m_mainPages->setTabPosition(QTabWidget::South);
    layout->addWidget(m_mainPages, 1);

    m_codePage = makePage(m_mainPages, QStringLiteral("tbs_edit"), QStringLiteral("Edycja kodu HTML"));
    auto* editLayout = new QVBoxLayout(m_codePage);
    editLayout->setContentsMargins(0, 0, 0, 0);
    m_documentTabs = new QTabWidget(m_codePage);
    m_documentTabs->setObjectName(QStringLiteral("pgcntrl_docs"));
    editLayout->addWidget(m_documentTabs);
    m_previewPage = makePage(m_mainPages, QStringLiteral("tbs_preview"), QStringLiteral("Przeglądanie"));
    m_diagramPage = makePage(m_mainPages, QStringLiteral("tbs_diagram"), QStringLiteral("Diagr&am"));
    m_sqlResultsPage = makePage(m_mainPages, QStringLiteral("tbs_results"), QStringLiteral("Wyniki SQL"));
    // These pages get margin-free layouts and are left empty here.
    for (QWidget* page : {m_previewPage, m_diagramPage, m_sqlResultsPage}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
    }

    // The link checker's dock: as tall as what it holds.
    m_linkCheckerPanel = new QWidget(right);
    m_linkCheckerPanel->setObjectName(QStringLiteral("Panel6"));
    m_linkCheckerDock = new DockHost(m_linkCheckerPanel);
    layout->addWidget(m_linkCheckerPanel);

    // Any change of document tab or clipboard contents schedules the command update, so
    // per-document and paste commands follow.
    connect(m_mainPages, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
    connect(m_documentTabs, &QTabWidget::currentChanged, m_actions, &Actions::scheduleUpdate);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, m_actions, &Actions::scheduleUpdate);
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("status_pasekstatus"));
    // Designed widths of the three framed panels. The fourth panel has none because it stretches.
    const int widths[] = {70, 80, 65};
    // The designed widths suit the designed font; a wider font gets the room
    // its longest texts need. The caret panel grows further for long pages.
    const QStringList longest[] = {
        {QStringLiteral("ln 99999:zn 999")},
        {QStringLiteral("modyfikowany"), QStringLiteral("bez zmian")},
        {QStringLiteral("wstawianie"), QStringLiteral("nadpisywanie")},
    };
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("status_pasekstatus_%1").arg(i));
        if (i < 3) {
            label->setFrameShape(QFrame::StyledPanel);
            int width = 0;
            for (const QString& text : longest[i])
                width = std::max(width, label->fontMetrics().horizontalAdvance(text));
            // Example: if the caret text measures 90 px with a frame of 1 and margin 0, the width
            // is max(70, 90 + 2 + 0 + 8) = 100.
            width = std::max(widths[i], width + 2 * label->frameWidth() + 2 * label->margin() + 8);
            // Only the caret panel may grow past this width; the other two are fixed.
            if (i == 0)
                label->setMinimumWidth(width);
            else
                label->setFixedWidth(width);
            if (i < 2)
                label->setAlignment(Qt::AlignCenter);
            bar->addWidget(label);
        } else {
            label->setText(kGreeting);
            // Stretch factor 1 gives the fourth panel all the remaining room.
            bar->addWidget(label, 1);
        }
        // Panels are stored in order 0 to 3, which is the index statusPanel and the document host
        // use.
        m_statusPanels.append(label);
    }
}

QToolBar* MainWindow::toolbar(const QString& name) const
{
    // Linear search over the nine toolbars by object name; an unknown name gives null.
    for (QToolBar* tb : toolbars())
        if (tb->objectName() == name)
            return tb;
    return nullptr;
}

QList<QToolBar*> MainWindow::toolbars() const
{
    return {m_mainToolbar, m_htmlBasicsToolbar, m_textToolbar, m_toolsToolbar, m_tablesToolbar, m_formsToolbar, m_scriptsToolbar, m_mediaToolbar, m_phpToolbar};
}

// QList::value returns null for an index outside 0 to 3.
QLabel* MainWindow::statusPanel(int index) const { return m_statusPanels.value(index); }

// ---------------------------------------------------------------- start-up

void MainWindow::startUp()
{
    // 1. Highlighter colours (HTML comes last).
    m_highlighters->load(*m_registry, HighlighterKind::Php);
    m_highlighters->load(*m_registry, HighlighterKind::JavaScript);
    m_highlighters->load(*m_registry, HighlighterKind::Xml);
    m_highlighters->load(*m_registry, HighlighterKind::Css);

    // 2. The splash, painted at once.
    if (m_options.splashMs > 0) {
        // repaint paints synchronously, because no events are handled while the constructor is
        // still running.
        m_splash = new SplashScreen(m_options.splashMs);
        m_splash->show();
        m_splash->repaint();
    }

    // 3. From here on every failure shows the error box.
    ErrorBox::configure(kErrorCaption, [address = m_errorAddress](const QString& message) {
        return QStringLiteral("Wystąpił błąd podczas działania programu (") + message
            + QStringLiteral("), który może wymagać zakończenia pracy aplikacji (dalsze jej używanie może "
                             "wywołać kolejne błędy). Proszę zgłosić błąd, pisząc pod adres: <")
            + *address + QStringLiteral(">. Przepraszamy za niedogodności.");
    });
    // A settings store that could not be read is said now: the settings then
    // read as defaults, and only the close would tell.
    if (!m_registry->readError().isEmpty())
        ErrorBox::show(m_registry->readError());

    // 4.-6. Caption, document numbers; ProgramDir is the program's folder already.
    setWindowTitle(ProgramTitle());
    // The first new document asks for and gets 1.
    m_documentCounter = 1;

    // 7. The PHP function list; when it cannot be read the list stays empty.
    runGuarded([this] {
        // A load failure becomes an exception thrown inside runGuarded, carrying the error text
        // load gave.
        QString error;
        if (!m_completionWords.load(&error))
            throw std::runtime_error(error.toStdString());
    });

    // 8. The settings store.
    *m_errorAddress = m_store->readString(SettingsStore::ErrorAddressKey, SettingsStore::DefaultErrorAddress);

    // 9. User-element categories.
    runGuarded([this] {
        // An entry point that returns null keeps the inert object, and LoadMacroCategories then
        // runs on that one.
        if (m_options.entryPoints.userElements)
            if (auto u = m_options.entryPoints.userElements(*this))
                m_userElements = std::move(u);
        m_userElements->LoadMacroCategories();
    });

    // The tag editor panel and the MySQL panel sit on the designed pages.
    runGuarded([this] {
        if (m_options.entryPoints.tagEditor)
            if (auto t = m_options.entryPoints.tagEditor(*this))
                m_tagEditor = std::move(t);
    });
    runGuarded([this] {
        if (m_options.entryPoints.editorAids)
            if (auto a = m_options.entryPoints.editorAids(*this))
                m_editorAids = std::move(a);
    });
    runGuarded([this] {
        if (m_options.entryPoints.mysql)
            if (auto m = m_options.entryPoints.mysql(*this))
                m_mysql = std::move(m);
    });

    // 10. The projects window, docked if so stored.
    runGuarded([this] {
        if (m_options.entryPoints.projects)
            if (auto p = m_options.entryPoints.projects(*this))
                m_projects = std::move(p);
        // Read after the projects window is installed, so the docked window is the replacement
        // rather than the inert one.
        if (m_store->readBool(QStringLiteral("prj_dck"), false))
            dockProjects();
    });

    // 11. The insertion options and their menu ticks.
    m_store->readInsertionOptions(m_settings);
    // Each tick takes the flag just read into m_settings. A command missing from the table is
    // skipped.
    const std::pair<const char*, bool> ticks[] = {
        {"Wewstawianiuna1", m_settings.EscapeDoubleQuotes},
        {"Wewstawianiuzamiena1", m_settings.EscapeSingleQuotes},
        {"agimaymiliteramizgodnezXHTMLbeta1", m_settings.LowercaseTags},
    };
    for (const auto& [name, on] : ticks)
        if (QAction* a = m_commands->action(QString::fromLatin1(name)))
            a->setChecked(on);

    // 12. The last project.
    runGuarded([this] { m_projects->selectProject(m_store->readInteger(QStringLiteral("last_prj"), 0)); });

    // 13. The link checker, docked if so stored.
    runGuarded([this] {
        // writeSettings stores vrf_dck as true when the link checker dock has a height above zero.
        if (m_store->readBool(QStringLiteral("vrf_dck"), false))
            createLinkChecker(true);
    });

    // 14. Nothing is open yet.
    DisableDocumentControls();

    // 15. The other settings.
    m_store->readFields(m_settings);

    // 16. The last user-element category.
    runGuarded([this] {
        // Defaults to "PHP". A group not in the list is kept as typed text, since the box is
        // editable.
        const QString group = m_store->readString(QStringLiteral("last_macros_group"), QStringLiteral("PHP"));
        const int index = m_elementCategoryBox->findText(group);
        if (index >= 0)
            m_elementCategoryBox->setCurrentIndex(index);
        else
            m_elementCategoryBox->setEditText(group);
        // Runs whether the group was found or only typed, so the user elements always see the
        // restored name.
        m_userElements->categoryChanged();
    });

    // 17. Recent files.
    runGuarded([this] {
        QString error;
        if (!m_recentFiles->load(&error))
            throw std::runtime_error(error.toStdString());
    });

    // 18. HTML colours.
    m_highlighters->load(*m_registry, HighlighterKind::Html);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A show event arrives on each showing, such as after un-minimising; m_shownOnce limits
    // firstShown to the first.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    runGuarded([this] { firstShown(); });
}

void MainWindow::firstShown()
{
    // Geometry and state are restored once the window exists on screen, and the splash is raised
    // again above it.
    restoreLayout();
    if (m_splash)
        m_splash->raise();
    // Laid out now: the file panel's folder can be brought into view.
    m_folderTree->scrollTo(m_folderTree->currentIndex(), QAbstractItemView::PositionAtCenter);
    // The command line: the first argument is a document to open. It waits
    // until the window is on screen, so a question about the file has the
    // window under it rather than an empty screen.
    if (m_options.arguments.size() > 1 && !m_options.arguments.at(1).isEmpty()) {
        // While the native window is not yet exposed, the Expose event is awaited in eventFilter.
        // Only the entry at index 1 is opened; further arguments are not read.
        QWindow* window = windowHandle();
        if (window && !window->isExposed())
            window->installEventFilter(this);
        else
            openCommandLineFile();
    }
}

void MainWindow::openCommandLineFile()
{
    // After the event that showed the window has been handled in full.
    QMetaObject::invokeMethod(
        this, [this] { runGuarded([this] { m_documents->OpenDocument(m_options.arguments.at(1)); }); },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- shutdown

void MainWindow::closeEvent(QCloseEvent* event)
{
    // canClose starts false, so the window stays open unless mayClose returns true.
    bool canClose = false;
    runGuarded([&] { canClose = mayClose(); });
    if (canClose) {
        event->accept();
        // closed is emitted only for an accepted close.
        emit closed();
    } else {
        event->ignore();
    }
}

// Three gates in order: the settings are written, every document must agree to close, and then the
// final yes/no question.
bool MainWindow::mayClose()
{
    // Written first, so a refused closing keeps them too.
    writeSettings();
    if (!m_documents->CloseAll())
        return false;
    return Prompt::instance().yesNo(this, QStringLiteral("Potrzebna zgoda kierownika:"), QStringLiteral("Koniec pracy?"));
}

void MainWindow::writeSettings()
{
    runGuarded([this] {
        QString error;
        if (!m_recentFiles->save(&error))
            throw std::runtime_error((QStringLiteral("nie zapisano listy ostatnich plików ") + m_recentFiles->path()
                                      + QStringLiteral(": ") + error)
                                         .toStdString());
    });
    runGuarded([this] {
        m_store->writeString(QStringLiteral("last_macros_group"), m_elementCategoryBox->currentText());
        m_store->writeBool(QStringLiteral("prj_dck"), projectsDocked());
        // The dock's height above zero is taken to mean the link checker is docked.
        m_store->writeBool(QStringLiteral("vrf_dck"), linkCheckerHeight() > 0);
        // Written only while a project is open, so closing with none keeps the previously stored
        // project.
        if (!m_projects->ProjectPath().isEmpty())
            m_store->writeInteger(QStringLiteral("last_prj"), m_projects->projectIndex());
        m_store->write(m_settings);
        // The layout goes into the store before the flush, so one flush writes everything.
        saveLayout();
        QString error;
        if (!m_store->flush(&error))
            throw std::runtime_error(
                (QStringLiteral("nie zapisano ustawień ") + m_registry->path() + QStringLiteral(": ") + error)
                    .toStdString());
    });
}

// ---------------------------------------------------------------- layout

void MainWindow::saveLayout()
{
    // The store holds strings, so both byte arrays are kept as base64 text.
    const QByteArray layout = encodeLayout({saveState(kLayoutVersion), helpDocked()});
    m_store->writeString(QStringLiteral("layout"), QString::fromLatin1(layout.toBase64()));
    m_store->writeString(QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    saveStoredProps();
}

void MainWindow::restoreLayout()
{
    const QString geometry = m_store->readString(QStringLiteral("geometry"));
    if (!geometry.isEmpty()) {
        restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
    } else {
        // The designed size holds the status bar and the left pages' captions
        // in the designed font; a larger font enlarges the first window so
        // they are read whole.
        layout()->activate();
        // Activating the layouts brings the size hints up to date for the current font. Example: a
        // tab-bar hint of 640 against a height of 600 makes the window 40 px taller.
        statusBar()->layout()->activate();
        const int lacking = m_leftPages->tabBar()->sizeHint().height() - m_leftPages->tabBar()->height();
        resize(std::max(width(), statusBar()->sizeHint().width()), height() + std::max(0, lacking));
    }
    const QString state = m_store->readString(QStringLiteral("layout"));
    if (!state.isEmpty()) {
        const StoredLayout layout = decodeLayout(QByteArray::fromBase64(state.toLatin1()));
        // restoreState receives the decoded state, or the raw bytes for an unmarked value.
        restoreState(layout.windowState, kLayoutVersion);
        // dockHelp(false) keeps the page that was current on the left panel.
        if (layout.helpDocked)
            dockHelp(false);
    }
    restoreStoredProps();
    updateTicks();
}

void MainWindow::saveStoredProps()
{
    for (const StoredProp& p : kStoredProps) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(p.component));
        if (!w)
            continue;
        const QString key = storedKey(p);
        const QLatin1String prop(p.property);
        // Visible is saved from isHidden, not isVisible, so a panel hidden only because the window
        // is hidden still saves true.
        if (prop == QLatin1String("Width"))
            m_store->writeInteger(key, w->width());
        else if (prop == QLatin1String("Height"))
            m_store->writeInteger(key, w->height());
        else if (prop == QLatin1String("Visible"))
            m_store->writeBool(key, !w->isHidden());
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && prop == QLatin1String("Checked"))
            m_store->writeBool(key, button->isChecked());
        else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && prop == QLatin1String("Text"))
            m_store->writeString(key, edit->text());
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && prop == QLatin1String("Text"))
            m_store->writeString(key, combo->currentText());
    }
}

void MainWindow::restoreStoredProps()
{
    for (const StoredProp& p : kStoredProps) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(p.component));
        const QString key = storedKey(p);
        // A key never written is skipped, so the widget keeps its designed value.
        if (!w || !m_store->valueExists(key))
            continue;
        const QLatin1String prop(p.property);
        // Widths and heights go through setExtent. Inside a splitter of the matching direction,
        // such as pgcntrl_left in the main splitter or trv_dir in the folder splitter, they become
        // that splitter's share.
        if (prop == QLatin1String("Width"))
            setExtent(w, m_store->readInteger(key), true);
        else if (prop == QLatin1String("Height"))
            setExtent(w, m_store->readInteger(key), false);
        else if (prop == QLatin1String("Visible"))
            w->setVisible(m_store->readBool(key, true));
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && prop == QLatin1String("Checked"))
            button->setChecked(m_store->readBool(key));
        else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && prop == QLatin1String("Text"))
            edit->setText(m_store->readString(key));
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && prop == QLatin1String("Text"))
            combo->setCurrentText(m_store->readString(key));
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // This filter was installed in firstShown. On the first exposed Expose it removes itself and
    // opens the file, so the file is opened once.
    if (QWindow* window = windowHandle(); window && watched == window && event->type() == QEvent::Expose) {
        if (window->isExposed()) {
            window->removeEventFilter(this);
            openCommandLineFile();
        }
        return QMainWindow::eventFilter(watched, event);
    }
    // The tick follows the left panel being shown or hidden by any means.
    if (watched == m_leftPages && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        updateTicks();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- docking

bool MainWindow::projectsDocked() const { return m_projects && m_leftDock->holds(m_projects->widget()); }

void MainWindow::dockProjects(bool toFront)
{
    QWidget* w = m_projects->widget();
    if (!w)
        return;
    // The widget's own title names the page; an empty title falls back to "Projekty".
    m_leftDock->dock(w, w->windowTitle().isEmpty() ? QStringLiteral("Projekty") : w->windowTitle());
    if (toFront) {
        m_leftPages->show();
        m_leftPages->setCurrentWidget(w);
    }
}

void MainWindow::undockProjects(Qt::WindowFlags flags, bool show)
{
    m_leftDock->undock(m_projects->widget(), flags, show);
}

bool MainWindow::helpDocked() const { return m_help && m_leftDock->holds(m_help->widget()); }

void MainWindow::dockHelp(bool toFront)
{
    QWidget* w = m_help->widget();
    if (!w)
        return;
    // Remembered because docking adds a page. When the help window is not brought to the front,
    // the earlier page is made current again.
    const int keep = m_leftPages->currentIndex();
    m_leftDock->dock(w, QStringLiteral("Pomoc"));
    if (toFront) {
        m_leftPages->show();
        m_leftPages->setCurrentWidget(w);
    } else {
        m_leftPages->setCurrentIndex(keep);
    }
}

void MainWindow::undockHelp(bool show)
{
    QWidget* w = m_help->widget();
    // A help window that is not docked is left as it is.
    if (!helpDocked())
        return;
    // Floating, it stays above the other windows as before.
    m_leftDock->undock(w, Qt::Tool | Qt::WindowStaysOnTopHint, show);
    if (show)
        w->raise();
}

void MainWindow::createLinkChecker(bool docked)
{
    const auto& make = m_options.entryPoints.linkChecker;
    if (!make)
        return;
    // The old link checker is released before the new one is made, so two never exist together.
    m_linkChecker.reset();
    m_linkChecker = make(*this);
    QWidget* w = m_linkChecker ? m_linkChecker->widget() : nullptr;
    // No entry point result or no widget leaves nothing shown.
    if (!w)
        return;
    // The new widget starts enabled or disabled to match the other document controls.
    w->setEnabled(m_documentControls);
    if (docked)
        m_linkCheckerDock->dock(w, {}, 100);
    else
        w->show();
}

// writeSettings reads this: a height above zero is stored as docked.
int MainWindow::linkCheckerHeight() const { return m_linkCheckerDock->extent(); }
