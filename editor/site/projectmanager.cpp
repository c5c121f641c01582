/*
 * Shows a tool window, floating or docked, for site projects. It holds a combo box of site names,
 * a folder tree and a file list for the chosen site's folder, and buttons to add, delete or edit
 * sites, start a new document from the site's template and ask for a file's details. Picking a
 * site reads its definition, moves both views to its folder and keeps its path, name and author in
 * members. m_up marks the window as already up, so shownAsWindow() selects the stored last project
 * once per showing. Only a close, a non-spontaneous hide while floating, or a hidden undock clears
 * m_up again.
 */
#include "editor/site/projectmanager.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/services/settings.h"
#include "editor/site/siteconfigdialog.h"
#include "editor/site/sitefiles.h"
#include "editor/site/templatedocuments.h"
#include "editor/site/templatestore.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

const QString ProjectManagerWindow::AddCaption = QStringLiteral("Podaj nazwę nowego serwisu:");

namespace {

// A glyph without text gives an icon-only button, text without a glyph a text-only one, and both
// give text beside the icon.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint, std::optional<Glyphs::Glyph> glyph,
                        const QString& text = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    if (glyph)
        b->setIcon(Glyphs::icon(*glyph));
    if (!text.isEmpty()) {
        b->setText(text);
        b->setToolButtonStyle(!glyph ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    }
    b->setAutoRaise(true);
    return b;
}

} // namespace

ProjectManagerWindow::ProjectManagerWindow(EditorServices& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("frm_projects"));
    setWindowTitle(QStringLiteral("Menedżer projektów:"));
    setMinimumWidth(FloatingMinimumWidth);

    m_sites = new QComboBox(this);
    m_sites->setObjectName(QStringLiteral("ComboBox1"));
    m_sites->setEditable(false);
    // A long site name must not widen the window past the left panel.
    m_sites->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sites->setMinimumContentsLength(4);
    m_sites->addItems(SiteFiles::names());
    m_sites->setCurrentIndex(-1);
    // Only the user's choice makes a site current (ComboBox1Change).
    connectGuarded(m_sites, &QComboBox::activated, this, [this](int) { makeSelectedCurrent(); });

    auto* dock = toolButton(this, "SpeedButton5", QStringLiteral("Zadokuj na palecie zasobów"), Glyphs::Glyph::Projects);
    auto* add = toolButton(this, "SpeedButton1", QStringLiteral("Dodaj projekt"), {}, QStringLiteral("+"));
    auto* remove = toolButton(this, "SpeedButton2", QStringLiteral("Usuń projekt"), {}, QStringLiteral("-"));
    auto* edit = toolButton(this, "SpeedButton3", QStringLiteral("Edycja ..."), {}, QStringLiteral("..."));
    connect(dock, &QToolButton::clicked, this, &ProjectManagerWindow::dockRequested);
    connectGuarded(add, &QAbstractButton::clicked, this, [this](bool) { addSite(); });
    connectGuarded(remove, &QAbstractButton::clicked, this, [this](bool) { deleteSite(); });
    connectGuarded(edit, &QAbstractButton::clicked, this, [this](bool) { editSite(); });
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_sites, 1);
    for (QToolButton* b : {add, remove, edit, dock})
        top->addWidget(b);

    m_folderModel = new QFileSystemModel(this);
    // The tree lists folders only, hidden and system ones included, without "." and "..".
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("trv_dir"));
    m_tree->setModel(m_folderModel);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);

    m_fileModel = new QFileSystemModel(this);
    // No name filter: a mask of "*.*" would drop files without a dot.
    m_fileModel->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    m_fileModel->setReadOnly(true);
    m_files = new QListView(this);
    m_files->setObjectName(QStringLiteral("lst_file"));
    m_files->setModel(m_fileModel);
    m_files->setViewMode(QListView::ListMode);
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A folder the user moves to in the tree is shown through showFolder; invalid indexes, as
    // during a model reset, are ignored.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showFolder(m_folderModel->filePath(current));
            });
    connectGuarded(m_files, &QListView::doubleClicked, this,
                   [this](const QModelIndex& index) { openFile(m_fileModel->filePath(index)); });

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_tree);
    split->addWidget(m_files);

    auto* info = toolButton(this, "ToolbarButton9728", QStringLiteral("Weryfikuj odnośniki lokalne i globalne"),
                            Glyphs::Glyph::DocumentInfo, QStringLiteral("&Info nt. pliku"));
    auto* fresh = toolButton(this, "SpeedButton4", QStringLiteral("Nowy dokument w projekcie"),
                             Glyphs::Glyph::New, QStringLiteral("&Nowy"));
    connectGuarded(info, &QAbstractButton::clicked, this, [this](bool) { fileInfo(); });
    connectGuarded(fresh, &QAbstractButton::clicked, this, [this](bool) { newDocument(); });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(info);
    bottom->addStretch();
    bottom->addWidget(fresh);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);
    resize(260, 460);
}

ProjectManagerWindow::~ProjectManagerWindow() = default;

QStringList ProjectManagerWindow::projectNames() const
{
    QStringList names;
    for (int i = 0; i < m_sites->count(); ++i)
        names << m_sites->itemText(i);
    return names;
}

int ProjectManagerWindow::projectIndex() const { return m_sites->currentIndex(); }

void ProjectManagerWindow::selectProject(int index)
{
    // An index out of range clears the choice. makeSelectedCurrent then reads no file and clears
    // the stored path, name and author, while showFolder leaves the views as they were.
    m_sites->setCurrentIndex(index >= 0 && index < m_sites->count() ? index : -1);
    makeSelectedCurrent();
}

bool ProjectManagerWindow::selectProject(const QString& name)
{
    // An exact, case-sensitive match, unlike the case-insensitive check in addSite.
    const int index = m_sites->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    selectProject(index);
    return true;
}

void ProjectManagerWindow::makeSelectedCurrent()
{
    const QString name = m_sites->currentText();
    // Nothing selected reads no file: every value is empty.
    const SiteDefinition site = name.isEmpty() ? SiteDefinition {} : SiteFiles::read(name);
    showFolder(site.path);
    m_path = site.path;
    m_name = name;
    m_author = site.author;
}

void ProjectManagerWindow::showFolder(const QString& folder)
{
    // An empty, one-character or missing folder leaves the views as they are.
    if (folder.size() < 2 || !QFileInfo(folder).isDir())
        return;
    // The path is made absolute and cleaned first, so "a/b/../c" and "a/c" compare equal with the
    // model's root paths.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString parent = QFileInfo(clean).path();
    if (m_folderModel->rootPath() != parent) {
        m_folderModel->setRootPath(parent);
        m_tree->setRootIndex(m_folderModel->index(parent));
    }
    const QModelIndex here = m_folderModel->index(clean);
    // setCurrentIndex fires currentChanged, which calls showFolder again; because the index is
    // then already current, that second call changes nothing.
    if (m_tree->currentIndex() != here) {
        m_tree->setCurrentIndex(here);
        m_tree->expand(here);
    }
    if (m_fileModel->rootPath() != clean) {
        m_fileModel->setRootPath(clean);
        m_files->setRootIndex(m_fileModel->index(clean));
    }
}

QString ProjectManagerWindow::shownFolder() const { return m_fileModel->rootPath(); }

QString ProjectManagerWindow::selectedFile() const
{
    const QModelIndex index = m_files->currentIndex();
    // A current file that is not selected counts as none.
    if (!index.isValid() || !m_files->selectionModel()->isSelected(index))
        return {};
    return m_fileModel->filePath(index);
}

void ProjectManagerWindow::addSite()
{
    const auto answer = Prompt::instance().inputText(this, AddCaption, QStringLiteral("Nazwa sewisu:"));
    if (!answer || answer->isEmpty())
        return;
    QString name = *answer;
    // The name becomes a file name in dane/projekty.
    if (!SafeUserName(name)) {
        Prompt::instance().warning(
            this, AddCaption,
            QStringLiteral("Nazwa serwisu nie może zawierać znaków / \\ : * ? \" < > | ani znaków sterujących, "
                           "zaczynać się kropką ani kończyć kropką lub spacją."));
        return;
    }
    // A name that exists edits that site.
    const int existing = m_sites->findText(name, Qt::MatchFixedString);
    if (existing >= 0) {
        m_sites->setCurrentIndex(existing);
        name = m_sites->itemText(existing);
    } else {
        m_sites->addItem(name);
    }
    SiteConfigDialog::run(name, this);
}

void ProjectManagerWindow::deleteSite()
{
    const int index = m_sites->currentIndex();
    if (index < 0)
        return;
    SiteFiles::remove(m_sites->itemText(index));
    // setCurrentIndex does not emit activated, so m_path, m_name and m_author keep the removed
    // site's values.
    m_sites->removeItem(index);
    m_sites->setCurrentIndex(-1);
}

void ProjectManagerWindow::editSite()
{
    const QString name = m_sites->currentText();
    if (!name.isEmpty())
        SiteConfigDialog::run(name, this);
}

void ProjectManagerWindow::newDocument()
{
    const QString name = m_sites->currentText();
    if (name.isEmpty())
        return;
    // The definition is read again from the box's current text rather than from the stored
    // members.
    const QString templ = SiteFiles::read(name).templateName;
    // The template's name comes from a file: it stays inside the template folder.
    if (templ.isEmpty() || !SafeName(templ)) {
        m_services.newDocument();
        return;
    }
    // The template is looked for inside the template folder, with the link list kept for that file
    // name.
    TemplateDocuments::newFromTemplate(m_services, Templates::folder() + u'/' + templ,
                                       Templates::linkListForFile(templ));
}

void ProjectManagerWindow::fileInfo()
{
    const QString file = selectedFile();
    if (!file.isEmpty())
        emit documentInfoRequested(file);
}

void ProjectManagerWindow::openFile(const QString& path)
{
    // Only paths that SiteFiles::opensInEditor accepts are opened; other double-clicks do nothing.
    if (!path.isEmpty() && SiteFiles::opensInEditor(path))
        m_services.openDocument(path);
}

void ProjectManagerWindow::closeEvent(QCloseEvent* event)
{
    // Nothing reads this back; it records the sites at the last closing.
    m_services.store().writeString(QStringLiteral("serwisy"), SiteFiles::commaText(projectNames()));
    QWidget::closeEvent(event);
    // m_up is cleared only when the close went through; after an ignored close the window is still
    // up and the next show does not select again.
    if (event->isAccepted())
        m_up = false;
}

void ProjectManagerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored by the window manager was up all along.
    if (!event->spontaneous())
        shownAsWindow();
}

void ProjectManagerWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hide while docked, as when its palette page changes, keeps m_up, so returning to the page
    // does not select the project again.
    if (!event->spontaneous() && isWindow())
        m_up = false;
}

void ProjectManagerWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ParentChange)
        return;
    // Floating, the window keeps at least FloatingMinimumWidth; docked, the minimum is dropped so
    // the panel decides the width.
    setMinimumWidth(isWindow() ? FloatingMinimumWidth : 0);
    if (!isWindow())
        shownAsWindow(); // docking shows it, whether or not its page is the current one
    else if (isHidden())
        m_up = false;
}

void ProjectManagerWindow::shownAsWindow()
{
    if (m_up)
        return;
    // Set before the selection, so a call made during it returns at once.
    m_up = true;
    // last_prj is an index, 0 when absent. An index past the list selects nothing: 5 with three
    // sites clears the choice.
    runGuarded([this] { selectProject(m_services.store().readInteger(QStringLiteral("last_prj"), 0)); });
}
