/*
 * Builds the editor's main window and runs its life cycle from start-up to closing. The
 * constructor creates the settings stores, the recent-files list, the action updater, the
 * highlighters and inert placeholder feature objects, then builds the toolbars, the splitter with
 * the left panel and main pages, the status bar and the command table. FormCreate then loads
 * settings and swaps in the feature objects that the entry points supply. The first show restores
 * geometry and layout and opens a document named on the command line; closing writes settings
 * before asking the documents and the user. Command enabling is computed by ruleFor from
 * m_documentControls, m_disabledToolbars and the current editor.
 */
#include "editor/mainwindow.h"

#include "editor/commandtable.h"
#include "editor/dockhost.h"
#include "editor/documents.h"
#include "editor/recentfiles.h"
#include "editor/services/glyphs.h"
#include "editor/splash.h"
#include "editor/text/highlighters.h"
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
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Text of the fourth, stretching status panel until something else is shown there.
const QString kGreeting = QStringLiteral("Witaj w edytorze Kestrune 4.1. Życzymy Tobie wszystkiego najlepszego!");
const QString kErrorCaption = QStringLiteral("Nabroiło się:");
// Passed to both saveState and restoreState; a stored state saved under a different number is
// rejected by restoreState, so raising it discards every stored toolbar layout.
const int kLayoutVersion = 1;

// One toolbar: its object name, its title, and the name of the command whose tick mirrors the
// toolbar's visibility and whose "<visibilityAction>Execute" handler toggles it.
struct ToolbarDef {
    const char* name;
    const char* title;
    const char* visibilityAction;
};
// In the order the documents list them.
const ToolbarDef kToolbars[] = {
    {"tlb_main", "Podstawowe narzędzia:", "tlbmain_ch"},
    {"tlb_czeste", "Podstawy HTML", "czeste_ch"},
    {"tlb_tekst", "Operacje na tekście", "tekst_ch"},
    {"tlb_tools", "Projekty i narzędzia", "tools_ch"},
    {"tlb_tabele", "Tabele i ramki", "tabele_ch"},
    {"tlb_forms", "Formularze i wyliczenia", "forms_ch"},
    {"tlb_script", "Elementy skryptów JS i VB", "scripts_ch"},
    {"tlb_mm", "Multimedia i inne", "media_ch"},
    {"tlb_php", "PHP, SQL i inne", "php_ch"},
};
// How they first share the top dock, row by row, in a window of the
// designed width.
const QList<QStringList> kToolbarRows = {
    {QStringLiteral("tlb_main"), QStringLiteral("tlb_czeste"), QStringLiteral("tlb_tools")},
    {QStringLiteral("tlb_tekst"), QStringLiteral("tlb_tabele")},
    {QStringLiteral("tlb_forms"), QStringLiteral("tlb_script"), QStringLiteral("tlb_mm"), QStringLiteral("tlb_php")},
};

// Published properties the store keeps besides the settings.
struct StoredProp {
    // Object name looked up with findChild under the window; an entry whose widget is not found is
    // skipped on both save and restore.
    const char* component;
    // Only Width, Height, Visible, Checked and Text are handled, and Checked and Text only on the
    // widget types that have them; any other pairing is silently ignored.
    const char* property;
};
// Each entry is stored under the key "component.property" alongside the ordinary settings.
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

QString storedKey(const StoredProp& p)
{
    // For example, {"pgcntrl_left", "Width"} gives the key "pgcntrl_left.Width".
    return QString::fromLatin1(p.component) + QLatin1Char('.') + QString::fromLatin1(p.property);
}

// A width or height inside a splitter is the splitter's share for it.
void setExtent(QWidget* w, int extent, bool horizontal)
{
    // Only a splitter of the matching orientation is adjusted; a width inside a vertical splitter
    // falls through to a plain resize.
    auto* splitter = qobject_cast<QSplitter*>(w->parentWidget());
    if (splitter && splitter->orientation() == (horizontal ? Qt::Horizontal : Qt::Vertical)) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(w);
        int total = 0;
        for (int s : sizes)
            total += s;
        // A widget not in the splitter, a splitter with a single pane, or one not laid out yet
        // (all sizes zero) is left alone, since there is nothing to share the space with.
        if (index < 0 || sizes.size() < 2 || total <= 0)
            return;
        // The requested extent is clamped to the splitter's current total, so the total is kept
        // and the other panes never go negative.
        extent = qBound(0, extent, total);
        const int rest = total - extent;
        // The other panes share the remaining space in proportion to their present sizes. For
        // example, sizes {200, 300, 500} with extent 400 for pane 0 give total 1000, rest 600 and
        // others 800, so pane 1 becomes 300*600/800 = 225 and pane 2 becomes 500*600/800 = 375.
        int others = total - sizes.at(index);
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

// The order matters. The registry must exist before the settings store that wraps it, and the
// inert placeholders make every feature pointer non-null, so later calls such as
// LoadMacroCategories or selectProject always have a target. The window is then built, FormCreate
// loads settings, and the command handlers are registered last.
MainWindow::MainWindow(MainOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
{
    m_services = makeServices();
    setObjectName(QStringLiteral("frm_mainfrm"));
    resize(708, 590);
    move(438, 240);

    // The registry file location comes from the options, so different runs can use different
    // stores.
    m_registry = std::make_unique<RegistryStore>(QStringLiteral("kestrune"), m_options.registryPath);
    m_store = std::make_unique<SettingsStore>(*m_registry);
    m_mru = std::make_unique<RecentFiles>(DataPaths::under(QStringLiteral("\\dane\\mru.ini")));
    m_actions = new Actions(this);
    m_highlighters = new Highlighters(this);
    m_help = std::make_unique<InertHelpWindow>();
    m_projects = std::make_unique<InertProjectsWindow>();
    m_userElements = std::make_unique<InertUserElements>();
    m_tagEditor = std::make_unique<InertTagEditorPanel>();
    m_editorAids = std::make_unique<InertEditorAids>();
    m_mysql = std::make_unique<InertMySqlPanel>();
    // Shared with the error-box formatter set up in FormCreate, which reads it when a message is
    // built, so the address read in step 8 is used by later errors.
    m_errorAddress = std::make_shared<QString>(SettingsStore::DefaultErrorAddress);

    buildWindow();
    buildDocuments();
    FormCreate();

    // The windows the program creates after the main window and keeps.
    const EntryPoints& ep = m_options.entryPoints;
    // The help window is replaced only when the entry point exists and returns a window; otherwise
    // the inert one stays.
    runGuarded([&] {
        if (ep.help)
            if (auto h = ep.help(*this))
                m_help = std::move(h);
    });
    runGuarded([&] {
        // The paged-results and HTML-export windows have no placeholder, so these members stay
        // empty when no entry point creates them.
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
    // Each feature registrar runs in its own runGuarded call, after the window's and the
    // documents' handlers are in the table.
    for (const CommandRegistrar& registrar : ep.commands)
        runGuarded([&] { registrar(*m_commands, *m_services); });
}

MainWindow::~MainWindow()
{
    // The splash is tested and deleted through data() if it still exists.
    if (m_splash)
        delete m_splash.data();
    // Windows of the entry points go before the widgets they may sit in.
    m_diagram.reset();
    m_verify.reset();
    m_htmlExport.reset();
    m_pagedResults.reset();
    m_mysql.reset();
    m_editorAids.reset();
    m_tagEditor.reset();
    m_userElements.reset();
    m_projects.reset();
    m_help.reset();
}

// Used as the window caption in FormCreate.
QString MainWindow::ProgramTitle() { return QStringLiteral("Tervion Software: Kestrune 4.1 PHP"); }

// ---------------------------------------------------------------- window

void MainWindow::buildWindow()
{
    // Object names are given to the menu bar and every toolbar because findChild, the command
    // table and saveState/restoreState identify widgets by them.
    menuBar()->setObjectName(QStringLiteral("menu_mainmenu"));

    QHash<QString, QToolBar*> byName;
    // The toolbars are created in kToolbars order; byName lets the rows below and the named
    // members find them.
    for (const ToolbarDef& def : kToolbars) {
        auto* tb = new QToolBar(QString::fromUtf8(def.title), this);
        tb->setObjectName(QString::fromLatin1(def.name));
        tb->setIconSize(QSize(16, 16));
        byName.insert(tb->objectName(), tb);
    }
    tlb_main = byName.value(QStringLiteral("tlb_main"));
    tlb_czeste = byName.value(QStringLiteral("tlb_czeste"));
    tlb_tekst = byName.value(QStringLiteral("tlb_tekst"));
    tlb_tools = byName.value(QStringLiteral("tlb_tools"));
    tlb_tabele = byName.value(QStringLiteral("tlb_tabele"));
    tlb_forms = byName.value(QStringLiteral("tlb_forms"));
    tlb_script = byName.value(QStringLiteral("tlb_script"));
    tlb_mm = byName.value(QStringLiteral("tlb_mm"));
    tlb_php = byName.value(QStringLiteral("tlb_php"));
    // A toolbar break before every row after the first puts the three rows of kToolbarRows on
    // separate lines of the top area.
    for (int row = 0; row < kToolbarRows.size(); ++row) {
        if (row > 0)
            addToolBarBreak(Qt::TopToolBarArea);
        for (const QString& name : kToolbarRows.at(row))
            addToolBar(Qt::TopToolBarArea, byName.value(name));
    }

    // Panes cannot collapse, so dragging the handle never hides the left panel or the pages
    // entirely.
    splitter_main = new QSplitter(Qt::Horizontal, this);
    splitter_main->setObjectName(QStringLiteral("splitter_main"));
    splitter_main->setChildrenCollapsible(false);
    buildLeftPanel();
    buildMainPages();
    setCentralWidget(splitter_main);
    // Only the right pane stretches when the window is resized; the left panel keeps its width.
    splitter_main->setStretchFactor(0, 0);
    splitter_main->setStretchFactor(1, 1);
    // The initial 215 + 493 equals the designed window width of 708 set in the constructor.
    splitter_main->setSizes({215, 493});

    buildStatusBar();
    buildCommands();
}

// Creates a page parented to the tab widget, adds it as a tab with the caption and returns it so
// the caller can lay it out.
QWidget* MainWindow::makePage(QTabWidget* tabs, const QString& name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

// Builds the four left pages: the file browser, the tag editor, user elements and MySQL.
void MainWindow::buildLeftPanel()
{
    pgcntrl_left = new QTabWidget(splitter_main);
    pgcntrl_left->setObjectName(QStringLiteral("pgcntrl_left"));
    pgcntrl_left->setMinimumWidth(215);
    // Four captions do not fit side by side in the panel's width.
    pgcntrl_left->setTabPosition(QTabWidget::West);
    // Captions stay whole; when the window is too low for them, they scroll.
    pgcntrl_left->setUsesScrollButtons(true);
    pgcntrl_left->setElideMode(Qt::ElideNone);
    // The filter reports when the panel is shown or hidden so the tick of its menu command
    // follows.
    pgcntrl_left->installEventFilter(this);
    // The dock host is where dockProjects places the projects window.
    m_leftDock = new DockHost(pgcntrl_left);
    splitter_main->addWidget(pgcntrl_left);

    // "&Mój komputer": folders above, their files below.
    tbs_mycomp = makePage(pgcntrl_left, QStringLiteral("tbs_mycomp"), QStringLiteral("&Mój komputer"));
    auto* myLayout = new QVBoxLayout(tbs_mycomp);
    myLayout->setContentsMargins(2, 2, 2, 2);
    cmb_dir = new QComboBox(tbs_mycomp);
    cmb_dir->setObjectName(QStringLiteral("cmb_dir"));
    myLayout->addWidget(cmb_dir);
    auto* dirSplitter = new QSplitter(Qt::Vertical, tbs_mycomp);
    dirSplitter->setObjectName(QStringLiteral("splitter_dir"));
    myLayout->addWidget(dirSplitter, 1);

    // The folder tree gets its own model filtered to folders and drives, separate from the file
    // list's model, so each can have its own root.
    auto* folders = new QFileSystemModel(this);
    folders->setObjectName(QStringLiteral("trv_dir_model"));
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QDir::rootPath());
    trv_dir = new QTreeView(dirSplitter);
    trv_dir->setObjectName(QStringLiteral("trv_dir"));
    trv_dir->setModel(folders);
    // A file-system model has several columns; all but the name column are hidden, and so is the
    // header.
    for (int c = 1; c < folders->columnCount(); ++c)
        trv_dir->hideColumn(c);
    trv_dir->header()->hide();

    // The file list's root path is set later by showFolder and by selection changes in the tree.
    auto* files = new QFileSystemModel(this);
    files->setObjectName(QStringLiteral("lst_file_model"));
    files->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    lst_file = new QListView(dirSplitter);
    lst_file->setObjectName(QStringLiteral("lst_file"));
    lst_file->setModel(files);
    dirSplitter->addWidget(trv_dir);
    dirSplitter->addWidget(lst_file);

    // Selects and scrolls to a folder in the tree and shows its files in the list; setRootPath
    // returns the index the list needs as its root.
    const auto showFolder = [this, folders, files](const QString& path) {
        trv_dir->setCurrentIndex(folders->index(path));
        trv_dir->scrollTo(folders->index(path));
        lst_file->setRootIndex(files->setRootPath(path));
    };
    // Each entry shows the native path and keeps the path in Qt form as item data, which
    // showFolder receives.
    for (const QFileInfo& drive : QDir::drives())
        cmb_dir->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()), drive.absoluteFilePath());
    cmb_dir->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    // activated is emitted only when the user picks an entry, so setting the current index below
    // does not trigger it.
    connect(cmb_dir, &QComboBox::activated, this, [this, showFolder](int index) {
        runGuarded([&] { showFolder(cmb_dir->itemData(index).toString()); });
    });
    // Moving through the tree, by mouse or keys, shows the current folder's files.
    connect(trv_dir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, folders, files](const QModelIndex& current) {
                runGuarded([&] { lst_file->setRootIndex(files->setRootPath(folders->filePath(current))); });
            });
    connectGuarded(lst_file, &QListView::doubleClicked, this, [this](const QModelIndex&) { openFromFilePanel(); });
    // The home folder is the last entry added, so this selects it to match the folder shown next.
    cmb_dir->setCurrentIndex(cmb_dir->count() - 1);
    showFolder(QDir::homePath());

    // "Edytor tagów HTML": the tag box and its two options; the tag editor
    // panel adds its own controls.
    tbs_editor = makePage(pgcntrl_left, QStringLiteral("tbs_editor"), QStringLiteral("Edytor tagów HTML"));
    auto* edLayout = new QVBoxLayout(tbs_editor);
    edLayout->setContentsMargins(2, 2, 2, 2);
    Panel2 = new QWidget(tbs_editor);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p2Layout = new QHBoxLayout(Panel2);
    // The tag box leaves 22 pixels of the panel free.
    p2Layout->setContentsMargins(0, 0, 22, 0);
    cmb_tags = new QComboBox(Panel2);
    cmb_tags->setObjectName(QStringLiteral("cmb_tags"));
    cmb_tags->setEditable(true);
    p2Layout->addWidget(cmb_tags);
    edLayout->addWidget(Panel2);
    // Checked by default; a stored CheckBox1.Checked value replaces this in restoreStoredProps.
    CheckBox1 = new QCheckBox(QStringLiteral("&Dwuklik"), tbs_editor);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Autoaktualizcja"), tbs_editor);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    edLayout->addWidget(CheckBox1);
    edLayout->addWidget(CheckBox2);
    edLayout->addStretch(1);

    // "Elementy &użytkownika": the category box keeps a typed text even
    // when no category is listed.
    TabSheet1 = makePage(pgcntrl_left, QStringLiteral("TabSheet1"), QStringLiteral("Elementy &użytkownika"));
    auto* ueLayout = new QVBoxLayout(TabSheet1);
    ueLayout->setContentsMargins(2, 2, 2, 2);
    macros_category = new QComboBox(TabSheet1);
    macros_category->setObjectName(QStringLiteral("macros_category"));
    macros_category->setEditable(true);
    ueLayout->addWidget(macros_category);
    ueLayout->addStretch(1);
    // Picking a category passes the change to the user-elements object, whichever one is installed
    // at that time.
    connectGuarded(macros_category, &QComboBox::activated, this,
                   [this](int) { m_userElements->macros_categoryChange(); });

    tbs_mysql = makePage(pgcntrl_left, QStringLiteral("tbs_mysql"), QStringLiteral("My&SQL"));
    // An empty layout for the MySQL panel to fill.
    new QVBoxLayout(tbs_mysql);
}

// Builds the right side: the main page tabs with the documents' tab widget on the code page, three
// empty pages, and the link checker's dock beneath them.
void MainWindow::buildMainPages()
{
    auto* right = new QWidget(splitter_main);
    right->setObjectName(QStringLiteral("pnl_main"));
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    splitter_main->addWidget(right);

    pgcntrl_main = new QTabWidget(right);
    pgcntrl_main->setObjectName(QStringLiteral("pgcntrl_main"));
    // Tabs sit at the bottom, leaving the top for the documents' own tabs.
    pgcntrl_main->setTabPosition(QTabWidget::South);
    layout->addWidget(pgcntrl_main, 1);

    tbs_edit = makePage(pgcntrl_main, QStringLiteral("tbs_edit"), QStringLiteral("Edycja kodu HTML"));
    auto* editLayout = new QVBoxLayout(tbs_edit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    // documentOnEditPage tests this widget's tab count, so commands that need a document are
    // disabled while it is empty.
    pgcntrl_docs = new QTabWidget(tbs_edit);
    pgcntrl_docs->setObjectName(QStringLiteral("pgcntrl_docs"));
    editLayout->addWidget(pgcntrl_docs);
    tbs_preview = makePage(pgcntrl_main, QStringLiteral("tbs_preview"), QStringLiteral("Przeglądanie"));
    tbs_diagram = makePage(pgcntrl_main, QStringLiteral("tbs_diagram"), QStringLiteral("Diagr&am"));
    tbs_results = makePage(pgcntrl_main, QStringLiteral("tbs_results"), QStringLiteral("Wyniki SQL"));
    // Empty layouts for the windows that entry points place on these pages.
    for (QWidget* page : {tbs_preview, tbs_diagram, tbs_results}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
    }

    // The link checker's dock: as tall as what it holds.
    Panel6 = new QWidget(right);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    // Its docked height is read by panel6Height, and a height above zero is what writeSettings
    // stores as the link checker being docked.
    m_panel6Dock = new DockHost(Panel6);
    layout->addWidget(Panel6);

    // Switching page, switching document or a clipboard change can alter command enabling, such as
    // the edit-page and paste rules, so each schedules an update.
    connect(pgcntrl_main, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
    connect(pgcntrl_docs, &QTabWidget::currentChanged, m_actions, &Actions::scheduleUpdate);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, m_actions, &Actions::scheduleUpdate);
}

// Creates four panels: caret position, modified state, insert mode and a stretching message panel.
void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("status_pasekstatus"));
    const int widths[] = {70, 80, 65};
    // The designed widths suit the designed font; a wider font gets the room
    // its longest texts need. The caret panel grows further for long pages.
    const QStringList longest[] = {
        {QStringLiteral("ln 99999:zn 999")},
        {QStringLiteral("modyfikowany"), QStringLiteral("bez zmian")},
        {QStringLiteral("wstawianie"), QStringLiteral("nadpisywanie")},
    };
    // Panels 0 to 2 get a frame and a width that fits their longest text; panel 3 shows the
    // greeting and takes the remaining width.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("status_pasekstatus_%1").arg(i));
        if (i < 3) {
            label->setFrameShape(QFrame::StyledPanel);
            int width = 0;
            for (const QString& text : longest[i])
                width = std::max(width, label->fontMetrics().horizontalAdvance(text));
            // The width is the widest text plus frame, margin and 8 pixels of padding, never less
            // than the designed width. For example, if the widest text is 72 pixels with a frame
            // of 1 and no margin, 72 + 2 + 0 + 8 = 82 replaces the designed 80.
            width = std::max(widths[i], width + 2 * label->frameWidth() + 2 * label->margin() + 8);
            // The caret panel only gets a minimum, so it can grow for long pages; the other two
            // have fixed widths.
            if (i == 0)
                label->setMinimumWidth(width);
            else
                label->setFixedWidth(width);
            if (i < 2)
                label->setAlignment(Qt::AlignCenter);
            bar->addWidget(label);
        } else {
            label->setText(kGreeting);
            bar->addWidget(label, 1);
        }
        // statusPanel(index) reads these in creation order.
        m_statusPanels.append(label);
    }
}

// Needs the toolbars to exist: the command table receives them by object name along with the menu
// bar.
void MainWindow::buildCommands()
{
    QHash<QString, QToolBar*> byName;
    for (QToolBar* tb : toolbars())
        byName.insert(tb->objectName(), tb);
    m_commands = std::make_unique<CommandTable>(this, menuBar(), byName);

    const QList<CommandTable::Item>& items = m_commands->items();
    // Each item's rule captures its index and is evaluated later by the action updater through
    // ruleFor.
    for (int i = 0; i < items.size(); ++i)
        m_actions->add(items.at(i).action, [this, i] { return ruleFor(*m_commands, i); });
    // Menus that switch with documents are enabled only while m_documentControls is set.
    for (const DocumentSwitched& s : CommandTable::documentSwitched())
        if (s.menu)
            m_actions->add(m_commands->menu(QString::fromUtf8(s.menu))->menuAction(), [this] { return m_documentControls; });

    // The recent-files menu is found by its menu path in the command table and handed to the list
    // to fill.
    mruMenu = m_commands->menu(QStringLiteral("&Plik/Otwórz po&nownie"));
    m_mru->attach(mruMenu);
    connectGuarded(m_mru.get(), &RecentFiles::clicked, this,
                   [this](const QString& path) { m_documents->OpenDocument(path); });
    connectGuarded(m_mru.get(), &RecentFiles::clearRequested, this, [this] { m_mru->clear(); });

    // A toolbar hidden or shown by any means updates the tick of its menu command.
    for (const ToolbarDef& def : kToolbars)
        connect(toolbar(QString::fromLatin1(def.name)), &QToolBar::visibilityChanged, this,
                &MainWindow::updateTicks);
}

// Returns whether command item is enabled. The checks run in order and the first that decides
// wins: a disabled toolbar, then the document flag, then the item's enabling kind. For example,
// Undo on a disabled toolbar is off even when the editor can undo.
bool MainWindow::ruleFor(const CommandTable& table, int item) const
{
    const CommandTable::Item& it = table.items().at(item);
    const Command& row = *it.row;
    if (it.onToolbar && m_disabledToolbars.contains(toolbar(QString::fromLatin1(row.toolbar))))
        return false;
    if (row.document && !m_documentControls)
        return false;
    // Edit-page rules need a document open while the code page is the current main page.
    if (row.enabling == Enabling::EditPage)
        return documentOnEditPage();
    // Unlike the undo, redo, selection and paste rules, the modified rule does not require the
    // code page.
    if (row.enabling == Enabling::Modified)
        return CurrentEditor && CurrentEditor->isModified();
    if (row.enabling == Enabling::CanUndo)
        return documentOnEditPage() && CurrentEditor && CurrentEditor->canUndo();
    if (row.enabling == Enabling::CanRedo)
        return documentOnEditPage() && CurrentEditor && CurrentEditor->canRedo();
    if (row.enabling == Enabling::Selection)
        return documentOnEditPage() && CurrentEditor && CurrentEditor->hasSelection();
    if (row.enabling == Enabling::CanPaste)
        return documentOnEditPage() && CurrentEditor && CurrentEditor->canPaste();
    // Items with no enabling kind are always enabled once the toolbar and document checks pass.
    return true;
}

// Linear search of the nine named toolbars; returns null for a name that matches none.
QToolBar* MainWindow::toolbar(const QString& name) const
{
    for (QToolBar* tb : toolbars())
        if (tb->objectName() == name)
            return tb;
    return nullptr;
}

QList<QToolBar*> MainWindow::toolbars() const
{
    // Toolbars in kToolbars order.
    return {tlb_main, tlb_czeste, tlb_tekst, tlb_tools, tlb_tabele, tlb_forms, tlb_script, tlb_mm, tlb_php};
}

// QList::value gives null for an index outside the four panels.
QLabel* MainWindow::statusPanel(int index) const { return m_statusPanels.value(index); }

// ---------------------------------------------------------------- start-up

void MainWindow::FormCreate()
{
    // 1. Highlighter colours (HTML comes last).
    m_highlighters->load(*m_registry, HighlighterKind::Php);
    // The PHP, JavaScript, XML and CSS colours are read first; HTML colours are read in step 18,
    // at the end.
    m_highlighters->load(*m_registry, HighlighterKind::JavaScript);
    m_highlighters->load(*m_registry, HighlighterKind::Xml);
    m_highlighters->load(*m_registry, HighlighterKind::Css);

    // 2. The splash, painted at once.
    if (m_options.splashMs > 0) {
        // The splash is created only when a positive display time is given; repaint paints it at
        // once instead of waiting for the event loop.
        m_splash = new Tsplash(m_options.splashMs);
        m_splash->show();
        m_splash->repaint();
    }

    // 3. From here on every failure shows the error box.
    ErrorBox::configure(kErrorCaption, [address = m_errorAddress](const QString& message) {
        // The address is read through the shared pointer each time a message is built, so the
        // value set in step 8 applies.
        return QStringLiteral("Wystąpił błąd podczas działania programu (") + message
            + QStringLiteral("), który może wymagać zakończenia pracy aplikacji (dalsze jej używanie może "
                             "wywołać kolejne błędy). Proszę zgłosić błąd, pisząc pod adres: <")
            + *address + QStringLiteral(">. Przepraszamy za niedogodności.");
    });

    // 4.-6. Caption, document numbers; ProgramDir is the program's folder already.
    setWindowTitle(ProgramTitle());
    // Numbering of new documents starts at 1.
    DocCounter = 1;

    // 7. The PHP function list; when it cannot be read the list stays empty.
    runGuarded([this] {
        // Cleared before reading, so a failed read leaves the list empty rather than holding old
        // entries.
        PhpFunctions.clear();
        const QString path = DataPaths::under(QStringLiteral("\\dane\\fwskrypty\\php3.dat"));
        QString error;
        const auto text = TextFile::loadText(path, TextFile::Encoding::Auto, &error);
        // A failed load throws with the path and the reason from TextFile out of the runGuarded
        // call.
        if (!text)
            throw std::runtime_error(
                (QStringLiteral("nie można odczytać pliku ") + path + QStringLiteral(": ") + error).toStdString());
        // One list entry per line of the file.
        PhpFunctions = TextFile::splitLines(*text);
    });

    // 8. The settings store.
    *m_errorAddress = m_store->readString(SettingsStore::ErrorAddressKey, SettingsStore::DefaultErrorAddress);

    // 9. User-element categories.
    runGuarded([this] {
        // The entry point's object replaces the placeholder only when it returns one; categories
        // are then loaded into whichever object is installed.
        if (m_options.entryPoints.userElements)
            if (auto u = m_options.entryPoints.userElements(*this))
                m_userElements = std::move(u);
        m_userElements->LoadMacroCategories();
    });

    // The tag editor panel and the MySQL panel sit on the designed pages.
    runGuarded([this] {
        // Each panel is replaced in its own runGuarded call, so one panel's entry point does not
        // affect the others.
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
        // Read after the projects window is installed, so the widget docked is the entry point's.
        if (m_store->readBool(QStringLiteral("prj_dck"), false))
            dockProjects();
    });

    // 11. The insertion options and their menu ticks.
    m_store->readInsertionOptions(*this);
    // readInsertionOptions has set the three option fields; the matching menu items are ticked to
    // match them.
    const std::pair<const char*, bool> ticks[] = {
        {"Wewstawianiuna1", EscapeDoubleQuotes},
        {"Wewstawianiuzamiena1", EscapeSingleQuotes},
        {"agimaymiliteramizgodnezXHTMLbeta1", LowercaseTags},
    };
    // An item missing from the command table is skipped.
    for (const auto& [name, on] : ticks)
        if (QAction* a = m_commands->action(QString::fromLatin1(name)))
            a->setChecked(on);

    // 12. The last project.
    runGuarded([this] { m_projects->selectProject(m_store->readInteger(QStringLiteral("last_prj"), 0)); });

    // 13. The link checker, docked if so stored.
    runGuarded([this] {
        // A link checker docked at the last closing is recreated docked; otherwise none is created
        // at start.
        if (m_store->readBool(QStringLiteral("vrf_dck"), false))
            createLinkChecker(true);
    });

    // 14. Nothing is open yet.
    DisableDocumentControls();

    // 15. The other settings.
    m_store->readFields(*this);

    // 16. The last user-element category.
    runGuarded([this] {
        // Defaults to "PHP" when no category was stored.
        const QString group = m_store->readString(QStringLiteral("last_macros_group"), QStringLiteral("PHP"));
        // A stored name that is not in the list is still shown as typed text, since the box is
        // editable.
        const int index = macros_category->findText(group);
        if (index >= 0)
            macros_category->setCurrentIndex(index);
        else
            macros_category->setEditText(group);
        // Called in both cases so the user-elements object shows the selected or typed category.
        m_userElements->macros_categoryChange();
    });

    // 17. Recent files.
    runGuarded([this] {
        // A failed load throws the list's own error message.
        QString error;
        if (!m_mru->load(&error))
            throw std::runtime_error(error.toStdString());
    });

    // 18. HTML colours.
    m_highlighters->load(*m_registry, HighlighterKind::Html);
}

// Layout and the command-line document are handled only on the first show, not on later shows
// after hiding.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The flag is set before FormShow runs, so FormShow runs once even if it fails.
    runGuarded([this] { FormShow(); });
}

void MainWindow::FormShow()
{
    // Geometry and layout are restored now that the window is being shown.
    restoreLayout();
    // Keeps the splash above the window that has just been restored.
    if (m_splash)
        m_splash->raise();
    // The command line: the first argument is a document to open.
    if (m_options.arguments.size() > 1 && !m_options.arguments.at(1).isEmpty())
        m_documents->OpenDocument(m_options.arguments.at(1));
}

// ---------------------------------------------------------------- shutdown

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Stays false unless FormCloseQuery returns true, so a failing query leaves the window open.
    bool canClose = false;
    runGuarded([&] { canClose = FormCloseQuery(); });
    if (canClose) {
        event->accept();
        // closed is emitted only when closing is accepted.
        emit closed();
    } else {
        event->ignore();
    }
}

bool MainWindow::FormCloseQuery()
{
    // Written first, so a refused closing keeps them too.
    writeSettings();
    // A document that refuses to close stops the closing, with the settings already written.
    if (!m_documents->CloseAll())
        return false;
    // The user is asked last, after all documents have closed.
    return Prompt::instance().yesNo(this, QStringLiteral("Potrzebna zgoda kierownika:"), QStringLiteral("Koniec pracy?"));
}

void MainWindow::writeSettings()
{
    // The recent-files list is saved in its own runGuarded call, separate from the settings below.
    runGuarded([this] {
        QString error;
        if (!m_mru->save(&error))
            throw std::runtime_error((QStringLiteral("nie zapisano listy ostatnich plików ") + m_mru->path()
                                      + QStringLiteral(": ") + error)
                                         .toStdString());
    });
    runGuarded([this] {
        m_store->writeString(QStringLiteral("last_macros_group"), macros_category->currentText());
        m_store->writeBool(QStringLiteral("prj_dck"), projectsDocked());
        // The link checker counts as docked when its dock has a height above zero.
        m_store->writeBool(QStringLiteral("vrf_dck"), panel6Height() > 0);
        // The last project is written only while a project path is set, so a run without a project
        // keeps the previous index.
        if (!m_projects->ProjectPath().isEmpty())
            m_store->writeInteger(QStringLiteral("last_prj"), m_projects->projectIndex());
        // All values, the layout and the stored properties are written before flush, so they are
        // stored together; a failed flush reports the registry path.
        m_store->write(*this);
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
    // State and geometry are binary, so they are stored as base64 text.
    m_store->writeString(QStringLiteral("layout"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
    m_store->writeString(QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    saveStoredProps();
}

void MainWindow::restoreLayout()
{
    // An empty geometry means nothing was stored, as on a first run.
    const QString geometry = m_store->readString(QStringLiteral("geometry"));
    if (!geometry.isEmpty()) {
        restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
    } else {
        // The designed size holds the status bar and the left pages' captions
        // in the designed font; a larger font enlarges the first window so
        // they are read whole.
        layout()->activate();
        statusBar()->layout()->activate();
        // The height the left tab bar lacks is added to the window. For example, a tab bar whose
        // hint is 620 pixels but which is 540 high makes the window 80 pixels taller; the width
        // grows to the status bar's hint when that is wider.
        const int lacking = pgcntrl_left->tabBar()->sizeHint().height() - pgcntrl_left->tabBar()->height();
        resize(std::max(width(), statusBar()->sizeHint().width()), height() + std::max(0, lacking));
    }
    const QString state = m_store->readString(QStringLiteral("layout"));
    // Toolbar positions are restored only when a state was stored; otherwise the rows from
    // buildWindow stay.
    if (!state.isEmpty())
        restoreState(QByteArray::fromBase64(state.toLatin1()), kLayoutVersion);
    // Stored properties are applied after the state, so stored splitter shares and visibility win
    // over it.
    restoreStoredProps();
    // Restored visibility can differ from the menu ticks, so they are refreshed.
    updateTicks();
}

// Writes each listed property of each widget found; entries with no widget are left as stored.
void MainWindow::saveStoredProps()
{
    for (const StoredProp& p : kStoredProps) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(p.component));
        if (!w)
            continue;
        const QString key = storedKey(p);
        const QLatin1String prop(p.property);
        // Width and Height are the widget's current size, which restoreStoredProps turns back into
        // a splitter share.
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

// Mirrors saveStoredProps; a key not in the store leaves the designed value in place.
void MainWindow::restoreStoredProps()
{
    for (const StoredProp& p : kStoredProps) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(p.component));
        const QString key = storedKey(p);
        if (!w || !m_store->valueExists(key))
            continue;
        const QLatin1String prop(p.property);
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

// Show and hide of the left panel itself refresh the ticks; all events still pass on unchanged.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pgcntrl_left && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        updateTicks();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- docking

bool MainWindow::projectsDocked() const { return m_projects && m_leftDock->holds(m_projects->widget()); }

// Nothing is docked when the projects object has no widget; an untitled widget gets the caption
// "Projekty".
void MainWindow::dockProjects()
{
    QWidget* w = m_projects->widget();
    if (w)
        m_leftDock->dock(w, w->windowTitle().isEmpty() ? QStringLiteral("Projekty") : w->windowTitle());
}

void MainWindow::undockProjects() { m_leftDock->undock(m_projects->widget()); }

// Does nothing without a link-checker entry point. A new window replaces any previous one, whose
// reset comes first so the old window is gone before the new one is made.
void MainWindow::createLinkChecker(bool docked)
{
    const auto& make = m_options.entryPoints.linkChecker;
    if (!make)
        return;
    m_verify.reset();
    m_verify = make(*this);
    QWidget* w = m_verify ? m_verify->widget() : nullptr;
    if (!w)
        return;
    // Enabled only while a document is open, matching Enable/DisableDocumentControls.
    w->setEnabled(m_documentControls);
    if (docked)
        m_panel6Dock->dock(w, {}, 100);
    else
        w->show();
}

int MainWindow::panel6Height() const { return m_panel6Dock->extent(); }

// ---------------------------------------------------------------- commands

void MainWindow::SetToolbarEnabled(QToolBar* tb, bool enabled)
{
    // The list holds each toolbar at most once: it is removed first and added back only when
    // disabling.
    if (!tb)
        return;
    m_disabledToolbars.removeAll(tb);
    if (!enabled)
        m_disabledToolbars.append(tb);
    // The toolbar's actions are switched directly, and ruleFor also turns off items on listed
    // toolbars, so the action updater does not switch them back on.
    for (QAction* a : tb->actions())
        a->setEnabled(enabled);
    m_actions->updateAll();
}

void MainWindow::DisableDocumentControls()
{
    // The flag is set first, so the rules evaluated by updateActions see the new value.
    m_documentControls = false;
    if (m_verify && m_verify->widget())
        m_verify->widget()->setEnabled(false);
    for (const DocumentSwitched& s : CommandTable::documentSwitched())
        if (s.toolbar)
            SetToolbarEnabled(toolbar(QString::fromLatin1(s.toolbar)), false);
    // The tag editor page and the MySQL panel's document controls follow the same flag.
    tbs_editor->setEnabled(false);
    m_mysql->setDocumentControlsEnabled(false);
    updateActions();
}

void MainWindow::EnableDocumentControls()
{
    m_documentControls = true;
    if (m_verify && m_verify->widget())
        m_verify->widget()->setEnabled(true);
    for (const DocumentSwitched& s : CommandTable::documentSwitched())
        if (s.toolbar)
            SetToolbarEnabled(toolbar(QString::fromLatin1(s.toolbar)), true);
    tbs_editor->setEnabled(true);
    m_mysql->setDocumentControlsEnabled(true);
    updateActions();
    // Also repaints the window.
    update();
}

bool MainWindow::documentOnEditPage() const
{
    // True only when the documents' tab widget has a tab and the code page is the current main
    // page.
    return pgcntrl_docs->count() > 0 && pgcntrl_main->currentWidget() == tbs_edit;
}

void MainWindow::updateActions()
{
    // Recomputes every command's enabling, then the toolbar and panel ticks.
    m_actions->updateAll();
    updateTicks();
}

void MainWindow::updateTicks()
{
    // The event filter and toolbar signals can fire before buildCommands has made the table, so
    // there is nothing to tick yet.
    if (!m_commands)
        return;
    for (const ToolbarDef& def : kToolbars)
        if (QAction* a = m_commands->action(QString::fromLatin1(def.visibilityAction)))
            a->setChecked(!toolbar(QString::fromLatin1(def.name))->isHidden());
    // The left panel's command is ticked while the panel is not hidden.
    if (QAction* a = m_commands->action(QStringLiteral("zasoby_ch")))
        a->setChecked(!pgcntrl_left->isHidden());
}

void MainWindow::toggleToolbar(QToolBar* tb)
{
    // Shows a hidden toolbar and hides a shown one.
    tb->setVisible(tb->isHidden());
    updateTicks();
}

// Shows the message in the error box configured in FormCreate.
void MainWindow::AppException(const QString& message) { ErrorBox::show(message); }

void MainWindow::pageChanged(int index)
{
    // Only the results page gets an entry call here; any exception it throws is caught and
    // dropped, and the command update is scheduled either way.
    QWidget* page = pgcntrl_main->widget(index);
    // What a page's entry handler throws is dropped. The code page, the
    // preview and the page diagram get theirs with their windows.
    try {
        if (page == tbs_results)
            m_mysql->tbs_resultsEnter();
    } catch (...) {
    }
    m_actions->scheduleUpdate();
}

// ---------------------------------------------------------------- the window's commands

void MainWindow::registerCommands()
{
    // The documents register their own handlers and receive a function that reads DefaultTemplate
    // when called.
    m_documents->registerCommands(*m_commands, [this] { return DefaultTemplate; });
    for (const ToolbarDef& def : kToolbars) {
        QToolBar* tb = toolbar(QString::fromLatin1(def.name));
        // Handler names join the visibility action and "Execute", e.g. "tlbmain_chExecute" toggles
        // tlb_main.
        m_commands->setHandler(QString::fromLatin1(def.visibilityAction) + QStringLiteral("Execute"),
                               [this, tb] { toggleToolbar(tb); });
    }
    m_commands->setHandler(QStringLiteral("zasoby_chExecute"), [this] {
        pgcntrl_left->setVisible(pgcntrl_left->isHidden());
        updateTicks();
    });
    // close goes through closeEvent, so settings are written and the user asked as for any
    // closing.
    m_commands->setHandler(QStringLiteral("Koniecprogramu1Click"), [this] { close(); });
    m_commands->setHandlers(this, {{"insertcolorExecute", &MainWindow::insertColour}});
    // Each item is paired with a pointer to its ProgramSettings field, so one handler form flips
    // the field of this window.
    const std::pair<const char*, bool ProgramSettings::*> options[] = {
        {"Wewstawianiuna1", &ProgramSettings::EscapeDoubleQuotes},
        {"Wewstawianiuzamiena1", &ProgramSettings::EscapeSingleQuotes},
        {"agimaymiliteramizgodnezXHTMLbeta1", &ProgramSettings::LowercaseTags},
    };
    // Handler names join the item and "Click", e.g. "Wewstawianiuna1Click" flips
    // EscapeDoubleQuotes.
    for (const auto& [item, option] : options)
        m_commands->setHandler(QString::fromLatin1(item) + QStringLiteral("Click"),
                               [this, item, option] { flipInsertionOption(this->*option, item); });
}

void MainWindow::insertColour()
{
    // Without a palette entry point the command does nothing; when the palette gives no colour,
    // nothing is inserted.
    if (!m_options.entryPoints.colorPalette)
        return;
    if (const auto colour = m_options.entryPoints.colorPalette(*m_services))
        m_services->InsertText(*colour);
}

void MainWindow::flipInsertionOption(bool& option, const char* item)
{
    // The field is flipped first and the menu tick set from its new value; a missing menu item
    // only skips the tick.
    option = !option;
    if (QAction* a = m_commands->action(QString::fromLatin1(item)))
        a->setChecked(option);
}

void MainWindow::openFromFilePanel()
{
    // Opens the file under the list's current index through the documents; nothing happens without
    // a valid index or a file-system model.
    auto* model = qobject_cast<QFileSystemModel*>(lst_file->model());
    const QModelIndex index = lst_file->currentIndex();
    if (model && index.isValid())
        m_documents->OpenFromFilePanel(model->filePath(index));
}
