/*
 * Builds four pickers that put ready-made text into the current document: a tree of script
 * snippets and a list of special characters as stay-on-top tool windows, plus a list of fast
 * scripts and a categorised function library as dialogs. Each reads its data through PickerFiles
 * when it is constructed, parses it with its helper, and keeps the parsed rows. The two tool
 * windows map a clicked item back to its row through the index stored in Qt::UserRole, insert
 * through EditorServices::InsertText, then reactivate the editor's window. The Pickers launchers
 * at the end create and show them, and reuse the snippet window while it stays open.
 */
#include "editor/dialogs/pickers/pickerwindows.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A tool window inserts into the editor of the main window, which then
// gets the keys back.
void insertFromToolWindow(EditorServices& services, const QString& text)
{
    // Without a current editor there is nothing to insert into, so the text is dropped silently.
    DocumentEditor* editor = services.CurrentEditor();
    if (!editor)
        return;
    services.InsertText(text);
    if (QWidget* w = editor->window())
        w->activateWindow();
}

// Shared setup for both tool windows: object name, caption, stay-on-top tool flags, and deletion
// on close.
void makeToolWindow(QWidget* w, const char* name, const QString& caption)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setWindowTitle(caption);
    // The constructors call this before the first show; setWindowFlags on a visible widget would
    // hide it.
    w->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // Closing deletes the window, which is how the QPointer in showScriptElements learns that the
    // window has gone and resets to null.
    w->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

// ------------------------------------------------------------ script elements

ScriptElementsWindow::ScriptElementsWindow(EditorServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    // The file is parsed into a flat list of nodes, each holding its parent's index (negative for
    // a root). ok() fails when a line jumps more than one level deeper than the one before it, and
    // badLine names that line.
    m_data = TabTreeReader::read(PickerFiles::readLines(PickerFiles::snippetTree()));
    // Throwing here means no window is made. The new-expression in showScriptElements frees the
    // memory and leaves its pointer null, so the next click tries again.
    if (!m_data.ok())
        throw std::runtime_error(QStringLiteral("Plik %1: wiersz %2 leży o więcej niż jeden poziom głębiej od poprzedniego.")
                                     .arg(PickerFiles::snippetTree())
                                     .arg(m_data.badLine)
                                     .toStdString());
    // This runs only after a successful parse, so a bad file never gets as far as a tool window.
    makeToolWindow(this, "skrypty", QStringLiteral("Elementy skryptów:"));

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    QToolButton* expand = makeToolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Rozwiń wszystkie drzewa"), QStyle::SP_ArrowDown);
    QToolButton* collapse = makeToolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Zwiń wszystkie drezwa"), QStyle::SP_ArrowUp);
    QToolButton* help = makeToolButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("Pomoc"), QStyle::SP_DialogHelpButton);
    buttons->addWidget(expand);
    buttons->addWidget(collapse);
    buttons->addStretch();
    buttons->addWidget(help);
    layout->addLayout(buttons);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(35);
    m_tree->setMouseTracking(true);
    layout->addWidget(m_tree);

    // items parallels m_data.nodes index for index, so items.at(n.parent) finds the parent's
    // widget item. This requires every node's parent index to be smaller than its own.
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < m_data.nodes.size(); ++i) {
        const TabTreeNode& n = m_data.nodes.at(i);
        auto* item = n.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(items.at(n.parent));
        item->setText(0, n.text);
        // The node index stored here is what insertSelected later passes to
        // TabTreeReader::snippet.
        item->setData(0, Qt::UserRole, i);
        items.append(item);
    }
    // Icons are set in a second pass because childCount is final only after every node has been
    // added. A node with children gets the folder icon and a leaf gets the file icon.
    for (QTreeWidgetItem* item : items)
        item->setIcon(0, style()->standardIcon(item->childCount() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));

    connectGuarded(expand, &QToolButton::clicked, this, [this](auto&&...) { m_tree->expandAll(); });
    connectGuarded(collapse, &QToolButton::clicked, this, [this](auto&&...) { m_tree->collapseAll(); });
    connectGuarded(help, &QToolButton::clicked, this, [this](auto&&...) { m_services.ShowHelp(QStringLiteral("elementy.html")); });
    // Only a double click inserts; a single click just moves the current item.
    connectGuarded(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](auto&&...) { insertSelected(); });
    resize(300, 400);
}

// Turns the current item's stored node index into text with TabTreeReader::snippet. When the
// result is empty, nothing is inserted.
void ScriptElementsWindow::insertSelected()
{
    // Snippets go into the code the user sees, never behind the preview.
    if (m_services.currentMainPage() != QLatin1String("tbs_edit"))
        return;
    // currentItem is null in an empty tree or before anything has been selected.
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    if (const auto text = TabTreeReader::snippet(m_data, item->data(0, Qt::UserRole).toInt()))
        insertFromToolWindow(m_services, *text);
}

// -------------------------------------------------------- special characters

SpecialCharactersWindow::SpecialCharactersWindow(EditorServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    // The rows are kept so that the click handler can look up a row by the index stored in column
    // 0. Unlike the snippet tree, this parse has no error check.
    m_rows = SpecialCharacters::read(PickerFiles::readLines(PickerFiles::specialCharacters()));
    makeToolWindow(this, "chars", QStringLiteral("Znaki specjalne:"));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("ListView1"));
    // Hiding the root decoration makes the tree look like a flat three-column list.
    list->setRootIsDecorated(false);
    list->setMouseTracking(true);
    list->setHeaderLabels({QStringLiteral("Znak:"), QStringLiteral("HTML"), QStringLiteral("Opis:")});
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list, {m_rows.at(i).shown, m_rows.at(i).html, m_rows.at(i).description});
        item->setData(0, Qt::UserRole, i);
    }
    layout->addWidget(list);
    // The itemClicked signal fires again on the same row, so repeated clicks insert repeatedly.
    // What goes in is the row's html field, not the character shown in the first column.
    connectGuarded(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item)
            insertFromToolWindow(m_services, m_rows.at(item->data(0, Qt::UserRole).toInt()).html);
    });
    resize(360, 420);
}

// --------------------------------------------------------------- fast scripts

FastScriptsDialog::FastScriptsDialog(EditorServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("fastscripts"));
    setWindowTitle(QStringLiteral("Szybkie skrypty:"));
    // The folder is listed once, at construction. A script's file is read only when that script is
    // chosen.
    m_entries = FastScripts::list(PickerFiles::fastScriptsFolder());
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    // List rows follow m_entries one for one, so currentRow indexes m_entries directly.
    for (const FastScripts::Entry& e : m_entries)
        m_list->addItem(e.name);
    layout->addWidget(m_list);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(ok, 0, Qt::AlignRight);
    // OK only closes the dialog; it inserts nothing.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connectGuarded(m_list, &QListWidget::itemDoubleClicked, this, [this](auto&&...) { insertSelected(); });
}

void FastScriptsDialog::insertSelected()
{
    // currentRow is -1 when no row is current.
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The file is read at this moment, so it reflects any edits made after the dialog opened.
    // FastScripts::element turns its text into what gets inserted.
    m_services.InsertText(FastScripts::element(PickerFiles::readText(m_entries.at(row).path)));
    // One insertion per dialog: the dialog closes right after inserting.
    accept();
}

// ----------------------------------------------------------- function library

FunctionLibraryDialog::FunctionLibraryDialog(EditorServices& services, Setup setup, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("addfunct"),
                   setup.caption.isEmpty() ? QStringLiteral("Funkcje:") : setup.caption, DialogKeys::Enter::Accept,
                   parent)
    , m_setup(std::move(setup))
{
    // The whole library file is kept as lines. Both the category list and each function list are
    // derived from these lines on demand.
    m_lines = PickerFiles::readLines(m_setup.libraryFile);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("ComboBox1"));
    // The box is editable, and NoInsert keeps typed text out of its items. Because the list
    // reloads on editTextChanged with currentText, typing a name filters by the typed category.
    m_categories->setEditable(true);
    m_categories->setInsertPolicy(QComboBox::NoInsert);
    auto* categoriesLabel = new QLabel(QStringLiteral("&Kategorie (biblioteki funkcji):"), this);
    categoriesLabel->setBuddy(m_categories);
    m_functions = new QListWidget(this);
    m_functions->setObjectName(QStringLiteral("ListBox1"));
    auto* functionsLabel = new QLabel(QStringLiteral("&Wylistowane funkcje:"), this);
    functionsLabel->setBuddy(m_functions);
    layout->addWidget(categoriesLabel);
    layout->addWidget(m_categories);
    layout->addWidget(functionsLabel);
    layout->addWidget(m_functions);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Wstaw")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2"), QStringLiteral("&Zamknij")));
    buttons->addStretch();
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), m_setup.helpPage));
    layout->addLayout(buttons);

    // FormShow: the categories, then the second one's functions. The box is
    // filled with its signals blocked so the list is loaded once, here.
    {
        const QSignalBlocker block(m_categories);
        const QStringList categories = FunctionLibrary::categories(m_lines);
        m_categories->addItems(categories);
        const QString opening = FunctionLibrary::openingCategory(categories);
        // The match is exact and case-sensitive. If the opening name is not in the list, the index
        // stays -1 and only the edit text below carries it.
        const int index = m_categories->findText(opening, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_categories->setCurrentIndex(index);
        // setEditText runs after setCurrentIndex, so the edit line shows the opening name even
        // when no item matched.
        m_categories->setEditText(opening);
    }
    // The list is loaded by a direct call because the box's signals were blocked while it was
    // filled.
    LoadCategoryFunctions();

    connectGuarded(m_categories, &QComboBox::editTextChanged, this, [this](auto&&...) { LoadCategoryFunctions(); });
    // A double click goes through accept, which does the inserting.
    connectGuarded(m_functions, &QListWidget::itemDoubleClicked, this, [this](auto&&...) { accept(); });
    resize(460, 380);
}

// Rebuilds the list from scratch on each change of the edit text. hasDescriptions is passed
// through to FunctionLibrary::functions.
void FunctionLibraryDialog::LoadCategoryFunctions()
{
    m_functions->clear();
    m_functions->addItems(FunctionLibrary::functions(m_lines, m_categories->currentText(), m_setup.hasDescriptions));
}

void FunctionLibraryDialog::accept()
{
    // A list can have a current item that is not selected, so both are checked. Closing without a
    // selection inserts nothing.
    if (QListWidgetItem* item = m_functions->currentItem(); item && item->isSelected())
        services().InsertText(item->text());
    // The base accept closes the dialog whether or not anything was inserted.
    MarkupDialog::accept();
}

// ------------------------------------------------------------------ launchers

namespace Pickers {

// The static QPointer keeps at most one window for the whole process. It turns null when the
// window deletes itself on close, and the next call then builds a new one.
ScriptElementsWindow* showScriptElements(EditorServices& services)
{
    static QPointer<ScriptElementsWindow> open;
    if (!open)
        open = new ScriptElementsWindow(services, services.dialogParent());
    // show and raise bring an existing window back in front if it is hidden or covered.
    open->show();
    open->raise();
    return open;
}

SpecialCharactersWindow* showSpecialCharacters(EditorServices& services)
{
    // A new window on every call, with no reuse; each one frees itself when closed.
    auto* w = new SpecialCharactersWindow(services, services.dialogParent());
    w->show();
    return w;
}

void runFastScripts(EditorServices& services)
{
    // The dialog lives on the stack for the duration of Modal::exec. Inserting happens inside, on
    // a double click.
    FastScriptsDialog dialog(services, services.dialogParent());
    Modal::exec(&dialog);
}

void runPhpFunctions(EditorServices& services)
{
    // Setup fields in declaration order: descriptions on, help page, the PHP library file, and the
    // caption that replaces the "Funkcje:" default.
    FunctionLibraryDialog dialog(services,
                                 {true, QStringLiteral("ssi.html"), PickerFiles::phpLibrary(),
                                  QStringLiteral("Funkcje: PHP")},
                                 services.dialogParent());
    Modal::exec(&dialog);
}

} // namespace Pickers
