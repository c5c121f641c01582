/*
 * Builds the editor's main window and runs its start and close sequences. Nine toolbars come from
 * a table and are placed in rows; a horizontal splitter holds the left tab panel (folder browser,
 * tag box, user elements, MySQL page) and the right main pages with the document tabs; a status
 * bar and a command table follow. Pluggable windows start as inert placeholders and are replaced
 * in a fixed order when their entry points return an object. The m_documentControls flag and the
 * list of disabled toolbars feed ruleFor, which every command's enabling rule calls. Layout,
 * geometry and a few widget properties go through the settings store when the window closes and
 * come back when it is first shown.
 */
#include "editor/kestr_mainfrm.h"

#include "editor/commandtable.h"
#include "editor/dockhost.h"
#include "editor/documents.h"
#include "editor/services/glyphs.h"
#include "editor/recentfiles.h"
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
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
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

// Set by the constructor to the newest window and cleared by the destructor only while it still
// points at that window.
Tfrm_mainfrm* frm_mainfrm = nullptr;

namespace {

// Text of the fourth status panel, the one that stretches, when the status bar is built.
const QString kGreeting = QStringLiteral("Witaj w edytorze Kestrune 4.1. Życzymy Tobie wszystkiego najlepszego!");
// Caption the error box gets in step 3 of FormCreate.
const QString kErrorCaption = QStringLiteral("Nabroiło się:");
// Passed to both saveState and restoreState. QMainWindow::restoreState refuses a state saved under
// another version, so raising this number drops every stored toolbar layout.
const int kLayoutVersion = 1;

// The commands that need an open document.
const QStringList kDocumentMenuItems = {
    QStringLiteral("Tabele C&SV"),
    QStringLiteral("W domyślnej &przeglądarce"),
    QStringLiteral("schemat szablonu aktualizującego się"),
    QStringLiteral("zapytanie do webmastera"),
    QStringLiteral("Zapi&sz"),
    QStringLiteral("Zapisz &jako"),
    QStringLiteral("Zapisz jako szab&lon"),
    QStringLiteral("Zapisz wszystkie &dokumenty"),
    QStringLiteral("F&TP"),
    QStringLiteral("&Zamknij plik"),
    QStringLiteral("Zamknij wsz&ystkie"),
};
// Each of these menus is enabled only while m_documentControls is true. The captions must match
// what CommandTable::menu looks up, including the '&' mnemonics.
const QStringList kDocumentMenus = {QStringLiteral("&Ogonki"), QStringLiteral("&Generatory"),
                                    QStringLiteral("&Znaczniki HTML")};
// Object names that DisableDocumentControls and EnableDocumentControls switch as whole toolbars. A
// name missing from kToolbars gives toolbar() a null result, and SetToolbarEnabled then does
// nothing.
const QStringList kDocumentToolbars = {QStringLiteral("tlb_mm"), QStringLiteral("tlb_script"),
                                       QStringLiteral("tlb_forms"), QStringLiteral("tlb_tabele"),
                                       QStringLiteral("tlb_tekst"), QStringLiteral("tlb_php")};
// Toolbar buttons are matched by their hint text in ruleFor. The match is exact, so a changed hint
// must be changed here too, or the button stops depending on an open document.
const QStringList kDocumentButtons = {
    QStringLiteral("Walidacja i porządkowanie HTML"),
    QStringLiteral("Pokaż informacje o dokumencie"),
    QStringLiteral("Weryfikuj odnośniki lokalne i globalne"),
    QStringLiteral("Edytuj arkusz stylów"),
    QStringLiteral("Edytuj styl dla znacznika"),
    QStringLiteral("Wstaw komentarz"),
    QStringLiteral("Sekcja BODY"),
    QStringLiteral("Sekcja META"),
    QStringLiteral("Wstaw obrazek"),
    QStringLiteral("Wstaw odnośnik"),
    QStringLiteral("Wklej"),
    QStringLiteral("Wytnij"),
    QStringLiteral("Kopiuj"),
    QStringLiteral("Drukuj kod dokumentu"),
    QStringLiteral("Zapisz wszystkie"),
    QStringLiteral("Zapisz dokument"),
};

// name is the toolbar's object name, used for every lookup. title is its window title.
// visibilityAction names the command whose tick updateTicks sets from whether the toolbar is
// hidden.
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
    // Child object name found with findChild. A name that findChild does not find is skipped, both
    // when saving and when restoring.
    const char* component;
    // Chooses how the value is read and written: Width and Height for any widget, Visible for any
    // widget, Checked only for buttons, Text only for line edits and combo boxes.
    const char* property;
};
// Each entry is stored under the key that storedKey builds. An entry whose widget type does not
// suit its property matches no branch and is neither saved nor restored.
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

// For example {"trv_dir", "Height"} gives the key "trv_dir.Height".
QString storedKey(const StoredProp& p)
{
    return QString::fromLatin1(p.component) + QLatin1Char('.') + QString::fromLatin1(p.property);
}

// A width or height inside a splitter is the splitter's share for it.
void setExtent(QWidget* w, int extent, bool horizontal)
{
    // The splitter is used only when its orientation matches the requested dimension. A width
    // inside a vertical splitter falls through to a plain resize.
    auto* splitter = qobject_cast<QSplitter*>(w->parentWidget());
    if (splitter && splitter->orientation() == (horizontal ? Qt::Horizontal : Qt::Vertical)) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(w);
        int total = 0;
        for (int s : sizes)
            total += s;
        // Gives up when the widget is not a pane of the splitter, when there is only one pane, or
        // when all the sizes are zero, for instance before the first layout.
        if (index < 0 || sizes.size() < 2 || total <= 0)
            return;
        // The extent is clamped into 0..total, so the other panes never get a negative share.
        extent = qBound(0, extent, total);
        const int rest = total - extent;
        // The other panes share what is left in proportion to their old sizes, or equally when
        // they had nothing. Example: sizes {100, 200, 300}, index 0, extent 150: total 600, rest
        // 450, others 500, so the new sizes are {150, 180, 270}. Integer division can leave the
        // sum a few pixels short of the total.
        int others = total - sizes.at(index);
        for (int i = 0; i < sizes.size(); ++i) {
            if (i == index)
                sizes[i] = extent;
            else
                sizes[i] = others > 0 ? sizes.at(i) * rest / others : rest / (sizes.size() - 1);
        }
        splitter->setSizes(sizes);
    } else if (horizontal) {
        // Outside a matching splitter only the requested dimension changes; the other one keeps
        // its current value.
        w->resize(extent, w->height());
    } else {
        w->resize(w->width(), extent);
    }
}

} // namespace

// The build steps run in a fixed order: stores and placeholders first, then buildWindow, then
// buildDocuments, then FormCreate. FormCreate uses widgets and m_commands that buildWindow
// creates, and it calls the placeholders before the entry points replace them.
Tfrm_mainfrm::Tfrm_mainfrm(MainOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
{
    // Set before anything else, so the global already points here while the build steps run.
    frm_mainfrm = this;
    setObjectName(QStringLiteral("frm_mainfrm"));
    // The designed size. Its width of 708 equals the splitter's first shares of 215 plus 493.
    resize(708, 590);
    move(438, 240);

    // SettingsStore takes *m_registry, so the registry has to exist first.
    m_registry = std::make_unique<RegistryStore>(QStringLiteral("kestrune"), m_options.registryPath);
    m_store = std::make_unique<SettingsStore>(*m_registry);
    m_mru = std::make_unique<RecentFiles>(DataPaths::under(QStringLiteral("\\dane\\mru.ini")));
    m_actions = new Actions(this);
    m_highlighters = new Highlighters(this);
    // Inert placeholders, so the later unconditional calls such as
    // m_userElements->LoadMacroCategories() and m_mysql->setDocumentControlsEnabled() always have
    // an object.
    m_help = std::make_unique<InertHelpWindow>();
    m_projects = std::make_unique<InertProjectsWindow>();
    m_userElements = std::make_unique<InertUserElements>();
    m_tagEditor = std::make_unique<InertTagEditorPanel>();
    m_mysql = std::make_unique<InertMySqlPanel>();
    // Shared with the error box's message builder from FormCreate, so the address read in step 8
    // appears in every message shown after that.
    m_errorAddress = std::make_shared<QString>(SettingsStore::DefaultErrorAddress);

    buildWindow();
    buildDocuments();
    FormCreate();

    // The windows the program creates after the main window and keeps.
    const EntryPoints& ep = m_options.entryPoints;
    // The help window replaces the placeholder only when the entry point returns one. A throw goes
    // to runGuarded, and construction still continues.
    runGuarded([&] {
        if (ep.help)
            if (auto h = ep.help(*this))
                m_help = std::move(h);
    });
    runGuarded([&] {
        // Unlike help, this result is stored as it comes, so it may be null.
        if (ep.pagedResults)
            m_pagedResults = ep.pagedResults(*this);
    });
    runGuarded([&] {
        if (ep.htmlExport)
            m_htmlExport = ep.htmlExport(*this);
    });
}

// The splash is deleted only while m_splash still holds it.
Tfrm_mainfrm::~Tfrm_mainfrm()
{
    if (m_splash)
        delete m_splash.data();
    // Windows of the entry points go before the widgets they may sit in.
    m_diagram.reset();
    // The link checker is reset first among the entry-point windows. createLinkChecker may have
    // docked it in Panel6.
    m_verify.reset();
    m_htmlExport.reset();
    m_pagedResults.reset();
    m_mysql.reset();
    m_tagEditor.reset();
    m_userElements.reset();
    m_projects.reset();
    m_help.reset();
    // A later window may have taken the global; only this window's own value is cleared.
    if (frm_mainfrm == this)
        frm_mainfrm = nullptr;
}

// Used as the window title in FormCreate.
QString Tfrm_mainfrm::ProgramTitle() { return QStringLiteral("Tervion Software: Kestrune 4.1 PHP"); }

// ---------------------------------------------------------------- window

void Tfrm_mainfrm::buildWindow()
{
    // The menu bar's object name. CommandTable gets this same menuBar() later, in buildCommands.
    menuBar()->setObjectName(QStringLiteral("menu_mainmenu"));

    // The toolbars are parented to the window. The map exists only to fill the members and to
    // place the toolbars by name.
    QHash<QString, QToolBar*> byName;
    for (const ToolbarDef& def : kToolbars) {
        auto* tb = new QToolBar(QString::fromUtf8(def.title), this);
        tb->setObjectName(QString::fromLatin1(def.name));
        tb->setIconSize(QSize(16, 16));
        byName.insert(tb->objectName(), tb);
    }
    // Each member has to match a kToolbars entry, otherwise it stays null and toolbars() would
    // return a null pointer.
    tlb_main = byName.value(QStringLiteral("tlb_main"));
    tlb_czeste = byName.value(QStringLiteral("tlb_czeste"));
    tlb_tekst = byName.value(QStringLiteral("tlb_tekst"));
    tlb_tools = byName.value(QStringLiteral("tlb_tools"));
    tlb_tabele = byName.value(QStringLiteral("tlb_tabele"));
    tlb_forms = byName.value(QStringLiteral("tlb_forms"));
    tlb_script = byName.value(QStringLiteral("tlb_script"));
    tlb_mm = byName.value(QStringLiteral("tlb_mm"));
    tlb_php = byName.value(QStringLiteral("tlb_php"));
    // A break before every row except the first puts each kToolbarRows row on its own line of the
    // top area. Every name in the rows must be in kToolbars, or addToolBar is handed a null
    // toolbar.
    for (int row = 0; row < kToolbarRows.size(); ++row) {
        if (row > 0)
            addToolBarBreak(Qt::TopToolBarArea);
        for (const QString& name : kToolbarRows.at(row))
            addToolBar(Qt::TopToolBarArea, byName.value(name));
    }

    // Left pane at index 0 and right pane at index 1. Both are added by the two build calls below,
    // so the stretch factors refer to them.
    splitter_main = new QSplitter(Qt::Horizontal, this);
    splitter_main->setObjectName(QStringLiteral("splitter_main"));
    // No pane can be dragged to zero width, which also keeps setExtent's total above zero.
    splitter_main->setChildrenCollapsible(false);
    buildLeftPanel();
    buildMainPages();
    setCentralWidget(splitter_main);
    // Only the right pane grows or shrinks when the window is resized. 215 matches pgcntrl_left's
    // minimum width.
    splitter_main->setStretchFactor(0, 0);
    splitter_main->setStretchFactor(1, 1);
    splitter_main->setSizes({215, 493});

    // buildCommands comes last because it collects the toolbars and the menu bar that already
    // exist.
    buildStatusBar();
    buildCommands();
}

// Parents the page to the tab widget, adds it with its caption and returns it so the caller can
// give it a layout.
QWidget* Tfrm_mainfrm::makePage(QTabWidget* tabs, const QString& name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

void Tfrm_mainfrm::buildLeftPanel()
{
    // Its Width and Visible are stored properties, so restoreStoredProps can later resize it
    // through setExtent or hide it.
    pgcntrl_left = new QTabWidget(splitter_main);
    pgcntrl_left->setObjectName(QStringLiteral("pgcntrl_left"));
    pgcntrl_left->setMinimumWidth(215);
    // Four captions do not fit side by side in the panel's width.
    pgcntrl_left->setTabPosition(QTabWidget::West);
    // Captions stay whole; when the window is too low for them, they scroll.
    pgcntrl_left->setUsesScrollButtons(true);
    pgcntrl_left->setElideMode(Qt::ElideNone);
    // eventFilter watches this panel's show and hide so the "zasoby_ch" tick follows it.
    pgcntrl_left->installEventFilter(this);
    // Host for the projects window that dockProjects places in the left panel.
    m_leftDock = new DockHost(pgcntrl_left);
    splitter_main->addWidget(pgcntrl_left);

    // "&Mój komputer": folders above, their files below.
    tbs_mycomp = makePage(pgcntrl_left, QStringLiteral("tbs_mycomp"), QStringLiteral("&Mój komputer"));
    // Combo box on top and the folder and file splitter below; the splitter takes all the extra
    // height.
    auto* myLayout = new QVBoxLayout(tbs_mycomp);
    myLayout->setContentsMargins(2, 2, 2, 2);
    cmb_dir = new QComboBox(tbs_mycomp);
    cmb_dir->setObjectName(QStringLiteral("cmb_dir"));
    myLayout->addWidget(cmb_dir);
    auto* dirSplitter = new QSplitter(Qt::Vertical, tbs_mycomp);
    dirSplitter->setObjectName(QStringLiteral("splitter_dir"));
    myLayout->addWidget(dirSplitter, 1);

    // Directories and drives only. The root path is the filesystem root so the tree can reach
    // every folder.
    auto* folders = new QFileSystemModel(this);
    folders->setObjectName(QStringLiteral("trv_dir_model"));
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QDir::rootPath());
    trv_dir = new QTreeView(dirSplitter);
    trv_dir->setObjectName(QStringLiteral("trv_dir"));
    trv_dir->setModel(folders);
    // Only the name column stays, and the header is hidden too.
    for (int c = 1; c < folders->columnCount(); ++c)
        trv_dir->hideColumn(c);
    trv_dir->header()->hide();

    // Files only. Its root path is set by showFolder and by the tree's current-index handler,
    // never here.
    auto* files = new QFileSystemModel(this);
    files->setObjectName(QStringLiteral("lst_file_model"));
    files->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    lst_file = new QListView(dirSplitter);
    lst_file->setObjectName(QStringLiteral("lst_file"));
    lst_file->setModel(files);
    dirSplitter->addWidget(trv_dir);
    dirSplitter->addWidget(lst_file);

    // Moves the tree's current index to the path and scrolls to it. setRootPath returns the model
    // index of the path, which becomes the list's root.
    const auto showFolder = [this, folders, files](const QString& path) {
        trv_dir->setCurrentIndex(folders->index(path));
        trv_dir->scrollTo(folders->index(path));
        lst_file->setRootIndex(files->setRootPath(path));
    };
    // Each drive first, then the home folder. The item text uses native separators and the item
    // data keeps the path for the models.
    for (const QFileInfo& drive : QDir::drives())
        cmb_dir->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()), drive.absoluteFilePath());
    cmb_dir->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    // activated is emitted only on a user's choice, so setting the index in code below does not
    // call this.
    connect(cmb_dir, &QComboBox::activated, this, [this, showFolder](int index) {
        runGuarded([&] { showFolder(cmb_dir->itemData(index).toString()); });
    });
    // Every change of the tree's current folder re-roots the file list. showFolder's
    // setCurrentIndex also goes through here, so the list is rooted twice for the same path.
    connect(trv_dir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, folders, files](const QModelIndex& current) {
                runGuarded([&] { lst_file->setRootIndex(files->setRootPath(folders->filePath(current))); });
            });
    // The index is ignored; ShellTreeView1DblClick works without it.
    connectGuarded(lst_file, &QListView::doubleClicked, this, [this](const QModelIndex&) { ShellTreeView1DblClick(); });
    // The home folder is the last item, so it is selected and shown at start.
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
    CheckBox1 = new QCheckBox(QStringLiteral("&Dwuklik"), tbs_editor);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Checked by default. A stored CheckBox1.Checked replaces this in restoreStoredProps.
    CheckBox1->setChecked(true);
    // Unchecked by default; CheckBox2.Checked is stored the same way.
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
    // Editable so that setEditText in FormCreate can show a stored group that findText does not
    // find.
    macros_category->setEditable(true);
    ueLayout->addWidget(macros_category);
    ueLayout->addStretch(1);
    // Only a user's choice calls macros_categoryChange here. FormCreate calls it directly after
    // setting the category in code.
    connectGuarded(macros_category, &QComboBox::activated, this,
                   [this](int) { m_userElements->macros_categoryChange(); });

    tbs_mysql = makePage(pgcntrl_left, QStringLiteral("tbs_mysql"), QStringLiteral("My&SQL"));
    // An empty vertical layout on the MySQL page, for the controls of the MySQL panel.
    new QVBoxLayout(tbs_mysql);
}

// Right pane: the main page tabs, which take all the height, and below them Panel6, which is only
// as tall as what it holds.
void Tfrm_mainfrm::buildMainPages()
{
    auto* right = new QWidget(splitter_main);
    right->setObjectName(QStringLiteral("pnl_main"));
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    splitter_main->addWidget(right);

    pgcntrl_main = new QTabWidget(right);
    pgcntrl_main->setObjectName(QStringLiteral("pgcntrl_main"));
    // The page tabs sit below the pages.
    pgcntrl_main->setTabPosition(QTabWidget::South);
    layout->addWidget(pgcntrl_main, 1);

    tbs_edit = makePage(pgcntrl_main, QStringLiteral("tbs_edit"), QStringLiteral("Edycja kodu HTML"));
    auto* editLayout = new QVBoxLayout(tbs_edit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    // One tab per open document; documentCount counts these tabs.
    pgcntrl_docs = new QTabWidget(tbs_edit);
    pgcntrl_docs->setObjectName(QStringLiteral("pgcntrl_docs"));
    editLayout->addWidget(pgcntrl_docs);
    tbs_preview = makePage(pgcntrl_main, QStringLiteral("tbs_preview"), QStringLiteral("Przeglądanie"));
    tbs_diagram = makePage(pgcntrl_main, QStringLiteral("tbs_diagram"), QStringLiteral("Diagr&am"));
    tbs_results = makePage(pgcntrl_main, QStringLiteral("tbs_results"), QStringLiteral("Wyniki SQL"));
    // The three other pages get margin-free layouts for what their windows place in them.
    for (QWidget* page : {tbs_preview, tbs_diagram, tbs_results}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
    }

    // The link checker's dock: as tall as what it holds.
    Panel6 = new QWidget(right);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    // The link checker is docked here. Its extent is panel6Height, which writeSettings stores as
    // vrf_dck.
    m_panel6Dock = new DockHost(Panel6);
    layout->addWidget(Panel6);

    // Page changes run that page's entry handler through pgcntrl_mainChange.
    connect(pgcntrl_main, &QTabWidget::currentChanged, this, &Tfrm_mainfrm::pgcntrl_mainChange);
    // Switching documents changes CurrentEditor, on which the Modified rules depend, so the
    // enabling rules are run again.
    connect(pgcntrl_docs, &QTabWidget::currentChanged, m_actions, &Actions::scheduleUpdate);
}

void Tfrm_mainfrm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("status_pasekstatus"));
    // Designed widths of the first three panels, which are used when the font's texts need less
    // room.
    const int widths[] = {70, 80, 65};
    // The designed widths suit the designed font; a wider font gets the room
    // its longest texts need. The caret panel grows further for long pages.
    const QStringList longest[] = {
        {QStringLiteral("ln 99999:zn 999")},
        {QStringLiteral("modyfikowany"), QStringLiteral("bez zmian")},
        {QStringLiteral("wstawianie"), QStringLiteral("nadpisywanie")},
    };
    // Four labels: three sized panels and a fourth that takes the rest of the bar.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("status_pasekstatus_%1").arg(i));
        if (i < 3) {
            label->setFrameShape(QFrame::StyledPanel);
            int width = 0;
            for (const QString& text : longest[i])
                width = std::max(width, label->fontMetrics().horizontalAdvance(text));
            // The width is the larger of the designed width and the widest text plus frame and
            // margin on both sides plus 8. Example: a text 90 pixels wide with frame 1 and margin
            // 0 gives 90 + 2 + 0 + 8 = 100, which is more than 70, so the panel gets 100.
            width = std::max(widths[i], width + 2 * label->frameWidth() + 2 * label->margin() + 8);
            // Only the caret panel may grow beyond its width; the other two keep theirs fixed.
            if (i == 0)
                label->setMinimumWidth(width);
            else
                label->setFixedWidth(width);
            // The caret and modified panels are centred; the insert-mode panel is not.
            if (i < 2)
                label->setAlignment(Qt::AlignCenter);
            bar->addWidget(label);
        } else {
            label->setText(kGreeting);
            bar->addWidget(label, 1);
        }
        // Indices 0 to 3 in build order. statusPanel returns null for any other index.
        m_statusPanels.append(label);
    }
}

// CommandTable builds the menus and toolbar actions from the menu bar and the toolbars looked up
// by object name.
void Tfrm_mainfrm::buildCommands()
{
    QHash<QString, QToolBar*> byName;
    for (QToolBar* tb : toolbars())
        byName.insert(tb->objectName(), tb);
    m_commands = std::make_unique<CommandTable>(this, menuBar(), byName);

    const QList<CommandTable::Item>& items = m_commands->items();
    // Each item's rule captures its index and calls ruleFor when Actions updates, so the rule
    // reads the current state rather than the state at build time.
    for (int i = 0; i < items.size(); ++i)
        m_actions->add(items.at(i).action, [this, i] { return ruleFor(*m_commands, i); });
    for (const QString& caption : kDocumentMenus)
        m_actions->add(m_commands->menu(caption)->menuAction(), [this] { return m_documentControls; });

    // The submenu is looked up by its path of menu captions, '&' mnemonics included.
    mruMenu = m_commands->menu(QStringLiteral("&Plik/Otwórz po&nownie"));
    m_mru->attach(mruMenu);
    connectGuarded(m_mru.get(), &RecentFiles::clicked, this, [this](const QString& path) { MRUManager1Click(path); });
    connectGuarded(m_mru.get(), &RecentFiles::clearRequested, this, [this] { Wyczy1Click(); });

    // A toolbar closed or shown from the dock's context menu also updates its tick.
    for (const ToolbarDef& def : kToolbars)
        connect(toolbar(QString::fromLatin1(def.name)), &QToolBar::visibilityChanged, this,
                &Tfrm_mainfrm::updateTicks);
}

// The checks run in order: a disabled toolbar turns off its buttons, then a document command needs
// m_documentControls, then the row's enabling kind decides. Example: the "Zapisz dokument" button
// while no document controls are on gives false, whatever its enabling kind.
bool Tfrm_mainfrm::ruleFor(const CommandTable& table, int item) const
{
    const CommandTable::Item& it = table.items().at(item);
    const Command& row = *it.row;
    bool documentCommand = false;
    if (it.onToolbar) {
        // The toolbar is found by the row's toolbar name. A name that finds no toolbar is not in
        // m_disabledToolbars, so the check passes.
        const QToolBar* tb = toolbar(QString::fromLatin1(row.toolbar));
        if (m_disabledToolbars.contains(tb))
            return false;
        // Toolbar buttons are matched by hint, menu items by caption, each against its own list.
        documentCommand = row.hint && kDocumentButtons.contains(QString::fromUtf8(row.hint));
    } else {
        documentCommand = row.caption && kDocumentMenuItems.contains(QString::fromUtf8(row.caption));
    }
    if (documentCommand && !m_documentControls)
        return false;
    // EditPage commands need at least one document tab and the edit page in front.
    if (row.enabling == Enabling::EditPage)
        return documentOnEditPage();
    // Modified commands need a current editor that reports changes.
    if (row.enabling == Enabling::Modified)
        return CurrentEditor && CurrentEditor->isModified();
    return true;
}

// A linear search over the nine toolbars; an unknown name gives null.
QToolBar* Tfrm_mainfrm::toolbar(const QString& name) const
{
    for (QToolBar* tb : toolbars())
        if (tb->objectName() == name)
            return tb;
    return nullptr;
}

QList<QToolBar*> Tfrm_mainfrm::toolbars() const
{
    // Same order as kToolbars.
    return {tlb_main, tlb_czeste, tlb_tekst, tlb_tools, tlb_tabele, tlb_forms, tlb_script, tlb_mm, tlb_php};
}

// QList::value gives null outside 0..3.
QLabel* Tfrm_mainfrm::statusPanel(int index) const { return m_statusPanels.value(index); }

QIcon Tfrm_mainfrm::ImageList6(int index) { return Glyphs::dialogButton(index); }

// ---------------------------------------------------------------- start-up

void Tfrm_mainfrm::FormCreate()
{
    // 1. Highlighter colours (HTML comes last).
    m_highlighters->load(*m_registry, HighlighterKind::Php);
    m_highlighters->load(*m_registry, HighlighterKind::JavaScript);
    m_highlighters->load(*m_registry, HighlighterKind::Xml);
    m_highlighters->load(*m_registry, HighlighterKind::Css);

    // 2. The splash, painted at once.
    if (m_options.splashMs > 0) {
        // Shown only when splashMs is above zero. repaint paints it at once, before the event loop
        // can.
        m_splash = new Tsplash(m_options.splashMs);
        m_splash->show();
        m_splash->repaint();
    }

    // 3. From here on every failure shows the error box.
    ErrorBox::configure(kErrorCaption, [address = m_errorAddress](const QString& message) {
        // The message is built each time the error box shows, reading *address at that moment.
        return QStringLiteral("Wystąpił błąd podczas działania programu (") + message
            + QStringLiteral("), który może wymagać zakończenia pracy aplikacji (dalsze jej używanie może "
                             "wywołać kolejne błędy). Proszę zgłosić błąd, pisząc pod adres: <")
            + *address + QStringLiteral(">. Przepraszamy za niedogodności.");
    });

    // 4.-6. Caption, document numbers; ProgramDir is the program's folder already.
    setWindowTitle(ProgramTitle());
    // Document numbering starts at 1.
    DocCounter = 1;

    // 7. The PHP function list; when it cannot be read the list stays empty.
    runGuarded([this] {
        // Cleared first, so a failed read leaves an empty list while the throw reports the error.
        PhpFunctions.clear();
        const QString path = DataPaths::under(QStringLiteral("\\dane\\fwskrypty\\php3.dat"));
        QString error;
        const auto text = TextFile::loadText(path, TextFile::Encoding::Auto, &error);
        if (!text)
            throw std::runtime_error(
                (QStringLiteral("nie można odczytać pliku ") + path + QStringLiteral(": ") + error).toStdString());
        // The PHP function list holds one entry per line of the file.
        PhpFunctions = TextFile::splitLines(*text);
    });

    // 8. The settings store.
    *m_errorAddress = m_store->readString(SettingsStore::ErrorAddressKey, SettingsStore::DefaultErrorAddress);

    // 9. User-element categories.
    runGuarded([this] {
        // The placeholder is replaced only by a non-null result. LoadMacroCategories then runs on
        // whichever object is held, the placeholder included.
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
        if (m_options.entryPoints.mysql)
            if (auto m = m_options.entryPoints.mysql(*this))
                m_mysql = std::move(m);
    });

    // 10. The projects window, docked if so stored.
    runGuarded([this] {
        if (m_options.entryPoints.projects)
            if (auto p = m_options.entryPoints.projects(*this))
                m_projects = std::move(p);
        // Docked only when "prj_dck" was stored as true by writeSettings.
        if (m_store->readBool(QStringLiteral("prj_dck"), false))
            dockProjects();
    });

    // 11. The insertion options and their menu ticks.
    m_store->readInsertionOptions(*this);
    // Sets the ticks of the three insertion option commands from the flags that
    // readInsertionOptions has just read. An action name that CommandTable does not know is
    // skipped.
    const std::pair<const char*, bool> ticks[] = {
        {"Wewstawianiuna1", EscapeDoubleQuotes},
        {"Wewstawianiuzamiena1", EscapeSingleQuotes},
        {"agimaymiliteramizgodnezXHTMLbeta1", LowercaseTags},
    };
    for (const auto& [name, on] : ticks)
        if (QAction* a = m_commands->action(QString::fromLatin1(name)))
            a->setChecked(on);

    // 12. The last project.
    runGuarded([this] { m_projects->selectProject(m_store->readInteger(QStringLiteral("last_prj"), 0)); });

    // 13. The link checker, docked if so stored.
    runGuarded([this] {
        // Created docked only when the last closing stored a non-zero Panel6 extent.
        if (m_store->readBool(QStringLiteral("vrf_dck"), false))
            createLinkChecker(true);
    });

    // 14. Nothing is open yet.
    DisableDocumentControls();

    // 15. The other settings.
    m_store->readFields(*this);

    // 16. The last user-element category.
    runGuarded([this] {
        // Falls back to "PHP". A group that is not listed is still shown as text in the editable
        // box.
        const QString group = m_store->readString(QStringLiteral("last_macros_group"), QStringLiteral("PHP"));
        const int index = macros_category->findText(group);
        if (index >= 0)
            macros_category->setCurrentIndex(index);
        else
            macros_category->setEditText(group);
        // Called directly because setting the index in code does not emit activated.
        m_userElements->macros_categoryChange();
    });

    // 17. Recent files.
    runGuarded([this] {
        // A failed load is thrown with the store's error text.
        QString error;
        if (!m_mru->load(&error))
            throw std::runtime_error(error.toStdString());
    });

    // 18. HTML colours.
    m_highlighters->load(*m_registry, HighlighterKind::Html);
}

// FormShow runs only on the first show; later shows, for example after a minimise, skip it.
void Tfrm_mainfrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    runGuarded([this] { FormShow(); });
}

// Runs after the window is first shown: the stored layout, then the splash raised above the
// window, then the document named on the command line.
void Tfrm_mainfrm::FormShow()
{
    restoreLayout();
    if (m_splash)
        m_splash->raise();
    // The command line: the first argument is a document to open.
    if (m_options.arguments.size() > 1 && !m_options.arguments.at(1).isEmpty())
        OpenDocument(m_options.arguments.at(1));
}

// ---------------------------------------------------------------- shutdown

void Tfrm_mainfrm::closeEvent(QCloseEvent* event)
{
    // Stays false when FormCloseQuery throws, so a failure keeps the window open.
    bool canClose = false;
    runGuarded([&] { canClose = FormCloseQuery(); });
    if (canClose) {
        event->accept();
        // Emitted only when the close is accepted.
        emit closed();
    } else {
        event->ignore();
    }
}

// Settings are written first, then every document is closed, and only then is the final question
// asked. Refusing at either step keeps the window open.
bool Tfrm_mainfrm::FormCloseQuery()
{
    // Written first, so a refused closing keeps them too.
    writeSettings();
    if (!CloseAllDocuments())
        return false;
    // The window closes only on a yes.
    return Prompt::instance().yesNo(this, QStringLiteral("Potrzebna zgoda kierownika:"), QStringLiteral("Koniec pracy?"));
}

// Two guarded blocks: a failure saving the recent-files list does not stop the settings and layout
// from being written.
void Tfrm_mainfrm::writeSettings()
{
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
        // Stored as docked when the dock has a non-zero extent.
        m_store->writeBool(QStringLiteral("vrf_dck"), panel6Height() > 0);
        // Written only while a project is open, so closing with no project keeps the last stored
        // index.
        if (!m_projects->ProjectPath().isEmpty())
            m_store->writeInteger(QStringLiteral("last_prj"), m_projects->projectIndex());
        // Fields, then layout and stored properties go into the store, and a single flush writes
        // them all at the end.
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

void Tfrm_mainfrm::saveLayout()
{
    // Both blobs are stored as Base64 text.
    m_store->writeString(QStringLiteral("layout"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
    m_store->writeString(QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    saveStoredProps();
}

// Geometry first. When none is stored, the window is enlarged so the texts fit in the current
// font.
void Tfrm_mainfrm::restoreLayout()
{
    const QString geometry = m_store->readString(QStringLiteral("geometry"));
    if (!geometry.isEmpty()) {
        restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
    } else {
        // The designed size holds the status bar and the left pages' captions
        // in the designed font; a larger font enlarges the first window so
        // they are read whole.
        layout()->activate();
        statusBar()->layout()->activate();
        // How much taller the left tab bar wants to be. Example: a size hint of 620 against 540
        // available adds 80 pixels to the height; a negative value adds nothing.
        const int lacking = pgcntrl_left->tabBar()->sizeHint().height() - pgcntrl_left->tabBar()->height();
        // The width becomes at least the status bar's preferred width.
        resize(std::max(width(), statusBar()->sizeHint().width()), height() + std::max(0, lacking));
    }
    const QString state = m_store->readString(QStringLiteral("layout"));
    if (!state.isEmpty())
        restoreState(QByteArray::fromBase64(state.toLatin1()), kLayoutVersion);
    // The stored properties come next, then the ticks, which read the visibility that the earlier
    // steps have set.
    restoreStoredProps();
    updateTicks();
}

// Each property is written from the live widget. Visible uses isHidden, the widget's own flag, so
// a panel counts as visible even while an ancestor is hidden.
void Tfrm_mainfrm::saveStoredProps()
{
    for (const StoredProp& p : kStoredProps) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(p.component));
        if (!w)
            continue;
        const QString key = storedKey(p);
        const QLatin1String prop(p.property);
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

// Only keys already in the store are applied, so on a first start the designed defaults stay.
// Width and Height go through setExtent so that panes in a splitter keep their shares.
void Tfrm_mainfrm::restoreStoredProps()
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

// Keeps the "zasoby_ch" tick in step with the left panel whatever shows or hides it. The event is
// always passed on to the base class.
bool Tfrm_mainfrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pgcntrl_left && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        updateTicks();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- docking

bool Tfrm_mainfrm::projectsDocked() const { return m_projects && m_leftDock->holds(m_projects->widget()); }

// Does nothing when the projects object has no widget. An empty window title is replaced with
// "Projekty".
void Tfrm_mainfrm::dockProjects()
{
    QWidget* w = m_projects->widget();
    if (w)
        m_leftDock->dock(w, w->windowTitle().isEmpty() ? QStringLiteral("Projekty") : w->windowTitle());
}

void Tfrm_mainfrm::undockProjects() { m_leftDock->undock(m_projects->widget()); }

// Without an entry point nothing happens and any existing checker is kept. Otherwise the old
// checker is destroyed before the new one is made.
void Tfrm_mainfrm::createLinkChecker(bool docked)
{
    const auto& make = m_options.entryPoints.linkChecker;
    if (!make)
        return;
    m_verify.reset();
    m_verify = make(*this);
    QWidget* w = m_verify ? m_verify->widget() : nullptr;
    if (!w)
        return;
    // The new checker starts in the same enabled state as the other document controls.
    w->setEnabled(m_documentControls);
    if (docked)
        m_panel6Dock->dock(w, {}, 100);
    else
        w->show();
}

// The extent of the link checker's dock, which writeSettings uses to decide vrf_dck.
int Tfrm_mainfrm::panel6Height() const { return m_panel6Dock->extent(); }

// ---------------------------------------------------------------- commands

void Tfrm_mainfrm::SetToolbarEnabled(QToolBar* tb, bool enabled)
{
    // A null toolbar is ignored.
    if (!tb)
        return;
    // Removing before appending keeps each toolbar in the list at most once.
    m_disabledToolbars.removeAll(tb);
    if (!enabled)
        m_disabledToolbars.append(tb);
    // The actions are switched directly, and updateAll then runs the rules, where ruleFor also
    // returns false for a listed toolbar.
    for (QAction* a : tb->actions())
        a->setEnabled(enabled);
    m_actions->updateAll();
}

void Tfrm_mainfrm::DisableDocumentControls()
{
    // The flag is set before the toolbars change, so the rules that run inside SetToolbarEnabled
    // already see it.
    m_documentControls = false;
    if (m_verify && m_verify->widget())
        m_verify->widget()->setEnabled(false);
    for (const QString& name : kDocumentToolbars)
        SetToolbarEnabled(toolbar(name), false);
    // The whole tag editor page is disabled while no document is open.
    tbs_editor->setEnabled(false);
    m_mysql->setDocumentControlsEnabled(false);
    updateActions();
}

void Tfrm_mainfrm::EnableDocumentControls()
{
    // Mirrors DisableDocumentControls, and also repaints the window.
    m_documentControls = true;
    if (m_verify && m_verify->widget())
        m_verify->widget()->setEnabled(true);
    for (const QString& name : kDocumentToolbars)
        SetToolbarEnabled(toolbar(name), true);
    tbs_editor->setEnabled(true);
    m_mysql->setDocumentControlsEnabled(true);
    updateActions();
    update();
}

bool Tfrm_mainfrm::documentOnEditPage() const
{
    // True only with at least one document tab and the edit page current.
    return documentCount() > 0 && pgcntrl_main->currentWidget() == tbs_edit;
}

void Tfrm_mainfrm::updateActions()
{
    m_actions->updateAll();
    updateTicks();
}

void Tfrm_mainfrm::updateTicks()
{
    // Visibility changes and the left panel's event filter can fire before buildCommands has made
    // m_commands.
    if (!m_commands)
        return;
    // Each toolbar's tick is the opposite of its own hidden flag.
    for (const ToolbarDef& def : kToolbars)
        if (QAction* a = m_commands->action(QString::fromLatin1(def.visibilityAction)))
            a->setChecked(!toolbar(QString::fromLatin1(def.name))->isHidden());
    if (QAction* a = m_commands->action(QStringLiteral("zasoby_ch")))
        a->setChecked(!pgcntrl_left->isHidden());
}

void Tfrm_mainfrm::toggleToolbar(QToolBar* tb)
{
    // Shows the toolbar if it was hidden, hides it otherwise, then updates the ticks.
    tb->setVisible(tb->isHidden());
    updateTicks();
}

// Each of these commands toggles the toolbar named in its kToolbars row.
void Tfrm_mainfrm::tlbmain_chExecute() { toggleToolbar(tlb_main); }
void Tfrm_mainfrm::czeste_chExecute() { toggleToolbar(tlb_czeste); }
void Tfrm_mainfrm::tekst_chExecute() { toggleToolbar(tlb_tekst); }
void Tfrm_mainfrm::tools_chExecute() { toggleToolbar(tlb_tools); }
void Tfrm_mainfrm::tabele_chExecute() { toggleToolbar(tlb_tabele); }
void Tfrm_mainfrm::forms_chExecute() { toggleToolbar(tlb_forms); }
void Tfrm_mainfrm::scripts_chExecute() { toggleToolbar(tlb_script); }
void Tfrm_mainfrm::media_chExecute() { toggleToolbar(tlb_mm); }
void Tfrm_mainfrm::php_chExecute() { toggleToolbar(tlb_php); }

void Tfrm_mainfrm::zasoby_chExecute()
{
    // The same toggle for the left panel. The event filter also runs updateTicks on this show or
    // hide.
    pgcntrl_left->setVisible(pgcntrl_left->isHidden());
    updateTicks();
}

void Tfrm_mainfrm::Konfiguracjaprogramu1Click()
{
    // Without a settings dialog entry point the command does nothing.
    if (m_options.entryPoints.settingsDialog)
        m_options.entryPoints.settingsDialog(*this);
}

// The error box, set up in FormCreate, formats the message.
void Tfrm_mainfrm::AppException(const QString& message) { ErrorBox::show(message); }

void Tfrm_mainfrm::pgcntrl_mainChange(int index)
{
    // Chooses the entry handler by comparing the new page widget with each page member.
    QWidget* page = pgcntrl_main->widget(index);
    // What a page's entry handler throws is dropped.
    try {
        if (page == tbs_edit)
            tbs_editEnter();
        else if (page == tbs_preview)
            tbs_previewEnter();
        else if (page == tbs_results)
            m_mysql->tbs_resultsEnter();
        else if (page == tbs_diagram)
            tbs_diagramEnter();
    } catch (...) {
    }
    // Runs even after a dropped throw, because the EditPage rules depend on which page is current.
    m_actions->scheduleUpdate();
}

void Tfrm_mainfrm::MRUManager1Click(const QString& path) { OpenDocument(path); }

// Empties the recent-files list; writeSettings saves it when the window closes.
void Tfrm_mainfrm::Wyczy1Click() { m_mru->clear(); }

// The preview and the page diagram come with their windows.
void Tfrm_mainfrm::tbs_editEnter() { }
void Tfrm_mainfrm::tbs_previewEnter() { }
void Tfrm_mainfrm::tbs_diagramEnter() { }

// ---------------------------------------------------------------- documents

int Tfrm_mainfrm::documentCount() const { return pgcntrl_docs->count(); }

// The document operations and the insertion services are in
// kestr_mainfrm_documents.cpp.

// ---------------------------------------------------------------- services

QString Tfrm_mainfrm::ReplaceChar(const QString& pattern, const QString& replacement, const QString& source)
{
    // An empty pattern returns the source unchanged.
    if (pattern.isEmpty())
        return source;
    QString out;
    for (qsizetype i = 0; i < source.size(); ++i) {
        // Each position where the pattern starts gets the replacement instead of the character
        // there, and the scan moves on by one character. With a one-character pattern "\"" and
        // replacement "&quot;", a"b becomes a&quot;b.
        if (QStringView(source).mid(i).startsWith(pattern))
            out += replacement;
        else
            out += source.at(i);
    }
    return out;
}

QString Tfrm_mainfrm::ReplaceText(const QString& pattern, const QString& replacement, const QString& source)
{
    // An empty pattern returns the source; indexOf would otherwise find it at every position and
    // the loop would never end.
    if (pattern.isEmpty())
        return source;
    QString out;
    qsizetype from = 0;
    // Matches are found left to right without overlap. Example: replacing "aa" with "b" in "aaa"
    // matches at 0, moves from to 2, finds nothing more and gives "ba".
    for (qsizetype at = source.indexOf(pattern); at >= 0; at = source.indexOf(pattern, from)) {
        out += QStringView(source).mid(from, at - from);
        out += replacement;
        from = at + pattern.size();
    }
    out += QStringView(source).mid(from);
    return out;
}

QString Tfrm_mainfrm::FileExtension(const QString& name)
{
    // A dot that ends the name does not count.
    if (name.size() < 2)
        return {};
    // The search starts at the second-to-last character, so a trailing dot is skipped. "page.html"
    // gives ".html", "name." gives an empty string, and ".profile" gives ".profile".
    const qsizetype dot = name.lastIndexOf(u'.', name.size() - 2);
    return dot < 0 ? QString() : name.mid(dot);
}

QString Tfrm_mainfrm::ColorToHtml(const QColor& color)
{
    // Each channel is written as two hex digits and the result is upper-cased. QColor(255, 128, 0)
    // gives "#ff8000", then "#FF8000". Alpha is dropped.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Tfrm_mainfrm::EditTagAttributes(const QString& tag)
{
    const auto& dialog = m_options.entryPoints.tagAttributes;
    // Without a dialog the result is an empty string, not the tag passed in.
    return dialog ? dialog(*this, tag) : QString();
}

QString Tfrm_mainfrm::EditStyle(const QString& style)
{
    const auto& dialog = m_options.entryPoints.cssEditor;
    // Without an editor the style comes back unchanged.
    return dialog ? dialog(*this, style) : style;
}

// Goes to the placeholder unless the help entry point supplied a window.
void Tfrm_mainfrm::ShowHelp(const QString& page) { m_help->load(page); }
