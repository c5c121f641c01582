/*
 * Builds and drives the MySQL side panel: a connection form, table list and SQL editor on one
 * page, and a result grid with CSV and HTML export on another. DatabasePanel owns no connection;
 * connectToServer, listTables, listColumns and runQuery all go through the MySqlConnection passed
 * in. The controls start disabled, and only a successful connectToServer enables the table list,
 * query panel and results page. Menus built once in buildMenus either put generated SQL into the
 * SQL editor or insert PHP code into the document through EditorServices. The fields submenu is
 * rebuilt from the selected table's columns on every selection change. ResultModel adapts a
 * ResultTable to the grid, and both exports read the model's table.
 */
#include "editor/database/mysqlpanel.h"

#include "editor/database/createtabledialog.h"
#include "editor/database/dialogeditors.h"
#include "editor/database/htmlexportdialog.h"
#include "editor/database/pagedresultsdialog.h"
#include "editor/database/querytexts.h"
#include "editor/database/selectquerydialog.h"
#include "editor/database/sqlrunner.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/core/codec.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QCursor>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shown by requireTable whenever an action needs a selected table and the list has none selected.
const QString kNoTable = QStringLiteral("Wybierz tabelę z listy na górze");

// Doubles every ampersand so a column name shows literally instead of turning the next letter into
// a mnemonic; for example "a&b" becomes "a&&b".
QString menuCaption(QString text) { return text.replace(u'&', QLatin1String("&&")); }

// Reuses the page's vertical layout; any other kind of layout is deleted first, because a widget
// accepts a new layout only once it has none.
QVBoxLayout* pageLayout(QWidget* page)
{
    if (auto* l = qobject_cast<QVBoxLayout*>(page->layout()))
        return l;
    delete page->layout();
    return new QVBoxLayout(page);
}

// The page control a page sits in (the page's parent is the control's stack).
QTabWidget* tabsOf(QWidget* page)
{
    // Returns nullptr when the page sits in no tab widget; callers then just skip switching or
    // renaming the tab.
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    return nullptr;
}

// With a glyph only the icon is shown and the text stays as the button's accessible text; without
// one no icon is set, so the text is what shows, as on the PHP button.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text, const QString& hint,
                        std::optional<Glyphs::Glyph> glyph = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    if (glyph) {
        b->setIcon(Glyphs::icon(*glyph));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    return b;
}

// Code page 1250 when it holds every character, UTF-8 otherwise, so nothing is lost.
TextFile::Encoding encodingFor(const QString& text)
{
    // Example: a query with Polish letters fits code page 1250 and is saved in it, while one
    // holding a CJK character makes firstNot1250 return an index, so UTF-8 is used.
    return Codec::firstNot1250(text) < 0 ? TextFile::Encoding::Cp1250 : TextFile::Encoding::Utf8;
}

// Pops a menu up at the point a left button press happened.
class PressMenu : public QObject {
public:
    // Parented to the target, so the filter is destroyed together with the widget it watches.
    PressMenu(QWidget* target, std::function<void()> onPress)
        : QObject(target)
        , m_onPress(std::move(onPress))
    {
        target->installEventFilter(this);
    }

protected:
    // Always returns false, so the press still reaches the widget and does its normal selecting
    // before the deferred callback runs.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            // After the press has selected what it hit.
            QTimer::singleShot(0, this, [this] { m_onPress(); });
        return false;
    }

private:
    std::function<void()> m_onPress;
};

} // namespace

// The reset brackets the swap so attached views drop every cached row, column and header count and
// query them again.
void ResultModel::setTable(ResultTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

// The model is flat: any valid parent reports no children, so views never treat a row as a branch.
int ResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.recordCount();
}

int ResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_table.columnCount(); }

// Model row r reads table row r+1, so table row 0 is never shown as data; model row 0, column 2
// reads cell(1, 2). The edit role answers too, but the grid's NoEditTriggers keep it read-only.
QVariant ResultModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_table.cell(index.row() + 1, index.column());
}

// Column headers come from the field names, and value() gives an empty string past their end; row
// headers count from 1 even though the grid hides them.
QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_table.fields.value(section);
    return section + 1;
}

// Parented to the MySQL page, so the panel dies with it. The build order matters: buildMenus
// parents its menus on m_tables, m_phpButton and m_sql, and setDocumentControlsEnabled uses
// m_htmlButton from buildResultsPage.
DatabasePanel::DatabasePanel(QWidget* mysqlPage, QWidget* resultsPage, EditorServices& services,
                             MySqlConnection& connection)
    : QObject(mysqlPage)
    , m_mysqlPage(mysqlPage)
    , m_resultsPage(resultsPage)
    , m_services(services)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("mysqlPanel"));
    buildMysqlPage();
    buildResultsPage();
    buildMenus();
    // Not connected: the tables, the SQL panel and the results wait.
    m_tables->setEnabled(false);
    m_queryPanel->setEnabled(false);
    m_resultsPage->setEnabled(false);
    // The PHP and HTML buttons stay off until setDocumentControlsEnabled(true) is called,
    // independent of the connection.
    setDocumentControlsEnabled(false);
}

DatabasePanel::~DatabasePanel() = default;

void DatabasePanel::buildMysqlPage()
{
    QVBoxLayout* layout = pageLayout(m_mysqlPage);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* form = new QFormLayout;
    // The label becomes the edit's buddy, so the "&" mnemonic in each caption moves focus into
    // that box.
    auto addBox = [&](const QString& name, const QString& caption) {
        auto* edit = new QLineEdit(m_mysqlPage);
        edit->setObjectName(name);
        auto* label = new QLabel(caption, m_mysqlPage);
        label->setBuddy(edit);
        form->addRow(label, edit);
        return edit;
    };
    m_host = addBox(QStringLiteral("host"), QStringLiteral("&Host:"));
    m_user = addBox(QStringLiteral("user"), QStringLiteral("&Użytkownik:"));
    m_password = addBox(QStringLiteral("password"), QStringLiteral("&Hasło:"));
    m_password->setEchoMode(QLineEdit::Password);
    m_db = addBox(QStringLiteral("db"), QStringLiteral("&Baza danych:"));
    layout->addLayout(form);
    auto* connectButton = new QToolButton(m_mysqlPage);
    connectButton->setObjectName(QStringLiteral("SpeedButton13"));
    connectButton->setText(QStringLiteral("Połącz"));
    connectButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(connectButton, 0, Qt::AlignRight);
    connectGuarded(connectButton, &QToolButton::clicked, this, [this](bool) { connectToServer(); });

    auto* splitter = new QSplitter(Qt::Vertical, m_mysqlPage);
    splitter->setObjectName(QStringLiteral("splitter_mysql"));
    m_tables = new QTreeWidget(splitter);
    m_tables->setObjectName(QStringLiteral("lv_tables"));
    m_tables->setHeaderLabels({QStringLiteral("Tabela:")});
    m_tables->setRootIsDecorated(false);
    m_tables->setAllColumnsShowFocus(true);
    m_tables->setMouseTracking(true);
    // Every selection change, including one to no selection, refills m_fields and the fields
    // submenu through listColumns.
    connectGuarded(m_tables, &QTreeWidget::itemSelectionChanged, this, [this] { listColumns(); });

    m_queryPanel = new QWidget(splitter);
    m_queryPanel->setObjectName(QStringLiteral("Panel8"));
    auto* panelLayout = new QVBoxLayout(m_queryPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* queryBar = new QWidget(m_queryPanel);
    queryBar->setObjectName(QStringLiteral("Panel9"));
    auto* bar = new QHBoxLayout(queryBar);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* run = toolButton(queryBar, QStringLiteral("SpeedButton14"), QStringLiteral("Wykonaj"),
                           QStringLiteral("&Wykonaj zapytanie"), Glyphs::Glyph::Start);
    m_phpButton = toolButton(queryBar, QStringLiteral("SpeedButton15"), QStringLiteral("PHP"), QString());
    auto* open = toolButton(queryBar, QStringLiteral("SpeedButton16"), QStringLiteral("Otwórz"),
                            QStringLiteral("Otwórz"), Glyphs::Glyph::Open);
    auto* save = toolButton(queryBar, QStringLiteral("SpeedButton17"), QStringLiteral("Zapisz"),
                            QStringLiteral("Zapisz"), Glyphs::Glyph::Save);
    for (QToolButton* b : {run, m_phpButton, open, save})
        bar->addWidget(b);
    bar->addStretch(1);
    panelLayout->addWidget(queryBar);
    m_sql = new DocumentEditor(m_queryPanel);
    m_sql->setObjectName(QStringLiteral("sql"));
    m_sql->hideGutter();
    // Starts the editor with an unfinished SELECT so the user only has to add a table name.
    m_sql->loadText(QStringLiteral("SELECT * FROM "));
    editorHighlighters(m_services, this)->apply(m_sql, HighlighterKind::Sql);
    panelLayout->addWidget(m_sql, 1);
    splitter->addWidget(m_tables);
    splitter->addWidget(m_queryPanel);
    layout->addWidget(splitter, 1);

    connectGuarded(run, &QToolButton::clicked, this, [this](bool) { runQuery(); });
    connectGuarded(open, &QToolButton::clicked, this, [this](bool) { openSqlFile(); });
    connectGuarded(save, &QToolButton::clicked, this, [this](bool) { saveSqlFile(); });
    // The PHP menu pops up on press rather than click, at the cursor, so it opens without waiting
    // for the button to be released.
    connectGuarded(m_phpButton, &QToolButton::pressed, this, [this] { m_phpMenu->popup(QCursor::pos()); });
}

void DatabasePanel::buildResultsPage()
{
    QVBoxLayout* layout = pageLayout(m_resultsPage);
    auto* resultsBar = new QWidget(m_resultsPage);
    resultsBar->setObjectName(QStringLiteral("Panel10"));
    auto* bar = new QHBoxLayout(resultsBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("Wyniki zapytania:  "), resultsBar));
    auto* csv = new QToolButton(resultsBar);
    csv->setObjectName(QStringLiteral("SpeedButton18"));
    csv->setText(QStringLiteral("&CSV"));
    csv->setToolTip(QStringLiteral("Eksportuj dane jako plik CSV"));
    m_htmlButton = new QToolButton(resultsBar);
    m_htmlButton->setObjectName(QStringLiteral("SpeedButton19"));
    m_htmlButton->setText(QStringLiteral("&HTML"));
    m_htmlButton->setToolTip(QStringLiteral("Eksportuj dane do HTML"));
    bar->addWidget(csv);
    bar->addWidget(m_htmlButton);
    layout->addWidget(resultsBar);
    connectGuarded(csv, &QToolButton::clicked, this, [this](bool) { exportCsv(); });
    connectGuarded(m_htmlButton, &QToolButton::clicked, this, [this](bool) { exportHtml(); });

    // The model is parented to the panel, not the view; QTableView does not take ownership of a
    // model.
    m_model = new ResultModel(this);
    m_grid = new QTableView(m_resultsPage);
    m_grid->setObjectName(QStringLiteral("strGrid"));
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->setDefaultSectionSize(100);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette header = m_grid->horizontalHeader()->palette();
    header.setColor(QPalette::Button, QColor(0xFF, 0xFF, 0xE1)); // the info-tip background
    m_grid->horizontalHeader()->setPalette(header);
    layout->addWidget(m_grid, 1);
    m_status = new QLabel(QStringLiteral("Brak aktywnego połączenia z bazą danych"), m_resultsPage);
    m_status->setObjectName(QStringLiteral("res_stat"));
    m_status->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_status);
}

void DatabasePanel::buildMenus()
{
    // Returns the QAction so callers can add a shortcut or make it a menu's default action.
    auto action = [this](QMenu* menu, const QString& name, const QString& caption, std::function<void()> fn) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connectGuarded(a, &QAction::triggered, this, [fn = std::move(fn)](bool) { fn(); });
        return a;
    };
    // The object name goes on both the submenu and its menu action, so either can be found by that
    // name.
    auto sub = [](QMenu* menu, const QString& name, const QString& caption) {
        QMenu* m = menu->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };

    m_tablesMenu = new QMenu(m_tables);
    m_tablesMenu->setObjectName(QStringLiteral("JvPopupMenu1"));
    QMenu* queries = sub(m_tablesMenu, QStringLiteral("abela1"), QStringLiteral("&Kwerendy"));
    // The dialog gets the names of all listed tables, not only the selected one; an empty answer,
    // such as after cancelling, leaves the SQL editor untouched.
    action(queries, QStringLiteral("Wybierzrekordy1"), QStringLiteral("&Wybierająca"), [this] {
        QStringList names;
        for (int i = 0; i < m_tables->topLevelItemCount(); ++i)
            names << m_tables->topLevelItem(i)->text(0);
        SelectQueryDialog dialog(m_services, m_connection, names, m_services.dialogParent());
        const QString query = dialog.getQuery();
        if (!query.isEmpty())
            setSqlText(query);
    });
    // Passes the first listed column name, or an empty string when no columns were read.
    action(queries, QStringLiteral("Skasujrekordy1"), QStringLiteral("&Kasująca"), [this] {
        if (requireTable())
            setSqlText(QueryTexts::deleteRecord(selectedTable(), m_fields.value(0)));
    });
    action(queries, QStringLiteral("Uaktualnijrekordy1"), QStringLiteral("&Uaktualnij rekordy"), [this] {
        if (requireTable())
            setSqlText(QueryTexts::updateRecords(selectedTable(), m_fields, m_fields.value(0)));
    });
    queries->addSeparator();
    // Like every query item, this only writes SQL into the editor; nothing reaches the server
    // until runQuery.
    action(queries, QStringLiteral("Usu2"), QStringLiteral("&Usuń tabelę"), [this] {
        if (requireTable())
            setSqlText(QueryTexts::dropTable(selectedTable()));
    });
    action(queries, QStringLiteral("Nowa1"), QStringLiteral("&Nowa tabela"), [this] {
        CreateTableDialog dialog(m_services, m_services.dialogParent());
        const QString statement = dialog.getCreateStatement();
        if (!statement.isEmpty())
            setSqlText(statement);
    });
    QMenu* database = sub(m_tablesMenu, QStringLiteral("Bazadanych1"), QStringLiteral("&Baza danych"));
    action(database, QStringLiteral("Utwrz1"), QStringLiteral("&Utwórz"),
           [this] { setSqlText(QueryTexts::createDatabase()); });
    // Uses the name typed in the database box, which may differ from the database actually
    // connected.
    action(database, QStringLiteral("Usu3"), QStringLiteral("&Usuń"),
           [this] { setSqlText(QueryTexts::dropDatabase(m_db->text())); });
    m_fieldsMenu = sub(m_tablesMenu, QStringLiteral("pola"), QStringLiteral("&Pola tabeli"));
    // The fields submenu is the default action, so it is drawn emphasised in the table menu.
    m_tablesMenu->setDefaultAction(m_fieldsMenu->menuAction());
    m_tablesMenu->addSeparator();
    action(m_tablesMenu, QStringLiteral("Wstawnazw1"), QStringLiteral("&Wstaw nazwę"), [this] {
        if (!selectedTable().isEmpty())
            insertIntoSql(SqlText::visibleIdentifier(selectedTable()));
    });
    // Any left press on the list's viewport opens the table menu, even on empty space, where
    // selectedTable may then be empty.
    new PressMenu(m_tables->viewport(), [this] { m_tablesMenu->popup(QCursor::pos()); });

    m_phpMenu = new QMenu(m_phpButton);
    m_phpMenu->setObjectName(QStringLiteral("JvPopupMenu3"));
    // phpConnection may ask about the password every time this item is chosen.
    QAction* connectCode = action(m_phpMenu, QStringLiteral("Poczzbaz1"), QStringLiteral("&Połącz z bazą"),
                                  [this] { insertPhpCode(PhpCode::connectionCode(phpConnection())); });
    m_phpMenu->setDefaultAction(connectCode);
    m_phpMenu->addSeparator();
    action(m_phpMenu, QStringLiteral("Wstawjakotekst1"), QStringLiteral("&Wstaw jako tekst"),
           [this] { insertIntoDocument(m_sql->text()); });
    action(m_phpMenu, QStringLiteral("Wstawjakomysqlquery1"), QStringLiteral("Wstaw jako &mysqli_query()"),
           [this] { insertPhpCode(PhpCode::asQuery(m_sql->text())); });
    m_phpMenu->addSeparator();
    action(m_phpMenu, QStringLiteral("Podstawdozmiennej1"), QStringLiteral("&Podstaw do zmiennej"),
           [this] { insertPhpCode(PhpCode::asVariable(m_sql->text())); });
    action(m_phpMenu, QStringLiteral("Pobierzwiersz1"), QStringLiteral("&Pobierz wiersz"),
           [this] { insertPhpCode(PhpCode::fetchRow()); });
    action(m_phpMenu, QStringLiteral("Wy2"), QStringLiteral("Wyświetl pole wyniku \"echo  ...\""),
           [this] { insertPhpCode(PhpCode::echoField()); });
    m_phpMenu->addSeparator();
    QMenu* templates = sub(m_phpMenu, QStringLiteral("SzablonyPHP1"), QStringLiteral("Szablony P&HP"));
    // An empty script, such as after cancelling the dialog, inserts nothing.
    action(templates, QStringLiteral("Wy1"), QStringLiteral("&Wyświetl wyniki stronami"), [this] {
        PagedResultsDialog dialog(m_services, m_sql->text(), phpConnection(), m_services.dialogParent());
        const QString script = dialog.getPagedQueryScript();
        if (!script.isEmpty())
            insertPhpCode(script);
    });
    action(templates, QStringLiteral("FormularzdokwerendyUPDATE1"), QStringLiteral("&Formularz do kwerendy UPDATE"),
           [this] {
               if (requireTable())
                   insertPhpCode(
                       PhpCode::updateForm(documentCaption(m_services), selectedTable(), m_fields, phpConnection()));
           });

    auto* sqlMenu = new QMenu(m_sql);
    sqlMenu->setObjectName(QStringLiteral("JvPopupMenu2"));
    action(sqlMenu, QStringLiteral("Kopiuj2"), QStringLiteral("&Kopiuj"), [this] { m_sql->copy(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    action(sqlMenu, QStringLiteral("Wytnij3"), QStringLiteral("&Wytnij"), [this] { m_sql->cut(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    action(sqlMenu, QStringLiteral("Wklej2"), QStringLiteral("&Wklej"), [this] { m_sql->paste(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    // Replaces the editor's own context menu with copy, cut and paste only.
    m_sql->setContextMenu(sqlMenu);
}

void DatabasePanel::setDocumentControlsEnabled(bool enabled)
{
    // Keeps m_documentOpen in step with the two buttons that insert into the document.
    m_documentOpen = enabled;
    m_phpButton->setEnabled(enabled);
    m_htmlButton->setEnabled(enabled);
}

void DatabasePanel::resultsPageShown()
{
    // Brings the MySQL page to the front of its own tab control, so the table list and SQL editor
    // are visible beside the results.
    if (QTabWidget* left = tabsOf(m_mysqlPage))
        left->setCurrentWidget(m_mysqlPage);
}

QString DatabasePanel::selectedTable() const
{
    // Only the first selected item counts; an empty string means none is selected.
    const QList<QTreeWidgetItem*> items = m_tables->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text(0);
}

void DatabasePanel::plainMessage(const QString& text)
{
    Prompt::instance().message(m_services.dialogParent(), QStringLiteral("kestrune"), text, QMessageBox::Ok,
                               Prompt::Icon::None);
}

bool DatabasePanel::requireTable()
{
    if (!selectedTable().isEmpty())
        return true;
    plainMessage(kNoTable);
    return false;
}

// Port, socket and timeouts come from members, not the form. On failure nothing is enabled or
// renamed, and connect leaves any earlier connection in use.
void DatabasePanel::connectToServer()
{
    ConnectionSettings s;
    s.host = m_host->text();
    s.user = m_user->text();
    s.password = m_password->text();
    s.database = m_db->text();
    s.connectTimeoutSeconds = m_connectTimeout;
    s.readTimeoutSeconds = m_readTimeout;
    s.socket = m_socket;
    s.port = m_port;
    QString error;
    if (m_connection.connect(s, &error) != MySqlConnection::ConnectResult::Connected) {
        QString text = QStringLiteral("Połączenie z bazą danych nie powiodło się. Sprawdź nazwę użytkownika i hasło.");
        if (!error.isEmpty())
            text += QStringLiteral("\n\n") + error;
        Prompt::instance().error(m_services.dialogParent(), QStringLiteral("Błąd połączenia: "), text);
        return;
    }
    if (QTabWidget* left = tabsOf(m_mysqlPage))
        left->setTabText(left->indexOf(m_mysqlPage), QStringLiteral("MySQL [") + s.database + u']');
    // The tables are listed before the controls are enabled, so the list is already filled when it
    // becomes usable.
    listTables();
    m_tables->setEnabled(true);
    m_queryPanel->setEnabled(true);
    m_resultsPage->setEnabled(true);
    m_status->setText(QStringLiteral("Gotowy do wykonania zapytania"));
}

void DatabasePanel::listTables()
{
    // The selection is kept by name across the refresh; a table that no longer exists simply
    // leaves nothing selected.
    const QString selected = selectedTable();
    m_tables->clear();
    for (const QString& name : m_connection.tables()) {
        auto* item = new QTreeWidgetItem(m_tables, {name});
        item->setIcon(0, Glyphs::icon(Glyphs::Glyph::Table));
        if (name == selected)
            item->setSelected(true);
    }
    // When a name is re-selected, setSelected raises itemSelectionChanged and so listColumns;
    // otherwise this explicit call clears the fields for the missing table.
    if (m_tables->selectedItems().isEmpty())
        listColumns();
}

void DatabasePanel::listColumns()
{
    m_fieldsMenu->clear();
    const QString table = selectedTable();
    // m_fields also feeds the delete and update queries and the PHP update form, so it must follow
    // the selected table.
    m_fields = table.isEmpty() ? QStringList() : m_connection.columns(table);
    for (const QString& field : std::as_const(m_fields)) {
        QAction* a = m_fieldsMenu->addAction(menuCaption(field));
        connectGuarded(a, &QAction::triggered, this,
                       [this, field](bool) { insertIntoSql(SqlText::visibleIdentifier(field)); });
    }
}

void DatabasePanel::runQuery()
{
    // Switches to the results page first, so the grid is in view while statements run.
    if (QTabWidget* main = tabsOf(m_resultsPage))
        main->setCurrentWidget(m_resultsPage);
    QWidget* parent = m_services.dialogParent();
    // The callback lets runSqlText ask the user for text, using the prompt as both title and
    // label.
    RunOutcome outcome = runSqlText(m_connection, m_sql->text(), [parent](const QString& prompt) {
        return Prompt::instance().inputText(parent, prompt, prompt);
    });
    // A lost connection keeps the list as it was until the next "Połącz".
    if (m_connection.isConnected())
        listTables();
    else
        m_status->setText(QStringLiteral("Brak aktywnego połączenia z bazą danych"));
    // Without a new table the grid keeps the previous results.
    if (outcome.table)
        m_model->setTable(std::move(*outcome.table));
    // A failure reports the statement that failed; otherwise a run whose last statement was not
    // silent and still gave no table gets a "no results" note.
    if (outcome.failed())
        plainMessage(noResultsMessage(outcome.failedStatement, outcome.error));
    else if (!outcome.table && outcome.statementsRun > 0 && !outcome.lastIsSilent)
        plainMessage(noResultsMessage(outcome.lastStatement));
}

void DatabasePanel::setSqlText(const QString& text) { m_sql->setText(text); }

void DatabasePanel::insertIntoSql(const QString& text)
{
    // Replaces the selection or inserts at the caret, then returns focus so typing continues in
    // the editor.
    m_sql->replaceSelection(text);
    m_sql->setFocus();
}

void DatabasePanel::insertIntoDocument(const QString& text)
{
    // The caret mark keeps a "|" of the SQL or the values from being taken for one.
    if (!text.isEmpty())
        m_services.InsertText(text + QChar(0xE000));
}

void DatabasePanel::insertPhpCode(const QString& code)
{
    // The page encoding is read before inserting, and the warning below comes only after the code
    // is already in the document.
    const PageEncoding page = m_services.documentEncoding();
    insertIntoDocument(code);
    const QStringList outside = PhpCode::charactersOutsidePage(code, page);
    // No warning when the code is empty or every character fits the page's encoding.
    if (code.isEmpty() || outside.isEmpty())
        return;
    // Any encoding other than Win is reported as ISO-8859-2.
    const QString pageCode = page == PageEncoding::Win ? QStringLiteral("Windows-1250") : QStringLiteral("ISO-8859-2");
    Prompt::instance().warning(
        m_services.dialogParent(), QStringLiteral("Kod PHP"),
        QStringLiteral("Znaków „%1” nie można zapisać w kodowaniu strony (%2): nazwy i wartości z nimi nie dotrą "
                       "do serwera takie, jakie są, a takie znaki z bazy strona pokaże jako „?”.")
            .arg(outside.join(QString()), pageCode));
}

PhpCode::Connection DatabasePanel::phpConnection()
{
    // writePassword starts false, so an empty password never triggers the question.
    PhpCode::Connection c {m_host->text(), m_user->text(), m_password->text(), m_db->text(), false, m_services.documentEncoding()};
    // Asked on every call that builds PHP code, so the answer is never remembered.
    if (!c.password.isEmpty())
        c.writePassword = Prompt::instance().yesNo(
            m_services.dialogParent(), QStringLiteral("Hasło w kodzie PHP"),
            QStringLiteral("Wpisać hasło bazy danych do wstawianego kodu PHP?\n\n"
                           "Strona z hasłem zapisanym jawnym tekstem może trafić na serwer. "
                           "Nie: w miejscu hasła stanie zmienna $haslo_bazy."));
    return c;
}

void DatabasePanel::openSqlFile()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Otwórz");
    q.filter = QStringLiteral("Wyrażenia SQL (*.sql);;Pliki tekstowe (*.txt)");
    const auto path = Prompt::instance().openFile(m_services.dialogParent(), q);
    if (!path)
        return;
    QString error;
    // Auto lets TextFile pick the file's encoding itself.
    const auto text = TextFile::loadText(*path, TextFile::Encoding::Auto, &error);
    if (!text) {
        Prompt::instance().error(m_services.dialogParent(), QStringLiteral("Otwórz"),
                                 QStringLiteral("Nie można odczytać pliku %1: %2").arg(*path, error));
        return;
    }
    m_sql->setText(*text);
}

void DatabasePanel::saveSqlFile()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz");
    q.filter = QStringLiteral("Wyrażenia SQL (*.sql)");
    q.defaultSuffix = QStringLiteral("sql");
    const auto answer = Prompt::instance().saveFile(m_services.dialogParent(), q);
    // A cancelled dialog or an empty path ends without writing.
    if (!answer || answer->path().isEmpty())
        return;
    const QString text = m_sql->text();
    QString error;
    // The same encoding rule as CSV export: code page 1250 when possible, UTF-8 otherwise.
    if (!TextFile::saveText(answer->path(), text, encodingFor(text), &error))
        Prompt::instance().error(m_services.dialogParent(), QStringLiteral("Zapisz"),
                                 QStringLiteral("Nie można zapisać pliku %1: %2").arg(answer->path(), error));
}

void DatabasePanel::exportCsv()
{
    const ResultTable& table = m_model->table();
    // Fewer than two rows means at most table row 0, which the grid never shows as data, so there
    // is nothing to export.
    if (table.rowCount() < 2) {
        plainMessage(QStringLiteral("Brak wyników"));
        return;
    }
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz jako CSV");
    q.filter = QStringLiteral("Pliki CSV (*.csv)");
    q.defaultSuffix = QStringLiteral("csv");
    const auto answer = Prompt::instance().saveFile(m_services.dialogParent(), q);
    if (!answer || answer->path().isEmpty())
        return;
    const QString text = csvText(table);
    QString error;
    // The text is encoded first and written as bytes, with the encoding picked by encodingFor.
    if (!TextFile::writeBytes(answer->path(), TextFile::encode(text, encodingFor(text)), &error))
        Prompt::instance().error(m_services.dialogParent(), QStringLiteral("Zapisz jako CSV"),
                                 QStringLiteral("Nie można zapisać pliku %1: %2").arg(answer->path(), error));
}

void DatabasePanel::exportHtml()
{
    // The dialog keeps its own ResultTable member, taken from the model's table as it is now.
    HtmlExportDialog dialog(m_services, m_model->table(), m_services.dialogParent());
    dialog.exportResults();
}
