#pragma once

#include "editor/database/mysqlconnection.h"
#include "editor/database/phpcode.h"
#include "editor/database/resulttable.h"

#include <QAbstractTableModel>
#include <QObject>

class DocumentEditor;
class EditorServices;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class QTreeWidget;
class QWidget;

// The result grid's rows: the field names in the header, the records below.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(ResultTable table);
    const ResultTable& table() const { return m_table; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ResultTable m_table;
};

// The MySQL page of the left panel (mysqlPage) and the results page
// (sqlResultsPage): connection, tables, SQL text, its run and the menus of
// templates and PHP code. host, user, db and Panel8 are stored by the main
// window under their names; the password is never kept.
class DatabasePanel : public QObject {
    Q_OBJECT
public:
    DatabasePanel(QWidget* mysqlPage, QWidget* resultsPage, EditorServices& services,
                  MySqlConnection& connection = MySqlConnection::shared());
    ~DatabasePanel() override;

    // How long "Połącz" waits for a silent server (10 s unless set).
    void setConnectTimeout(int seconds) { m_connectTimeout = seconds; }
    // How long a statement waits for a server that stopped answering (30 s unless set).
    void setReadTimeout(int seconds) { m_readTimeout = seconds; }
    // The socket or port "Połącz" uses; unset, the client library's defaults.
    void setServerAddress(const QString& socket, unsigned port)
    {
        m_socket = socket;
        m_port = port;
    }

    // SpeedButton15 (PHP) and SpeedButton19 (HTML) follow the document commands.
    void setDocumentControlsEnabled(bool enabled);
    // Entering the results page shows the MySQL page on the left.
    void resultsPageShown();

    // The handlers; each comment names its control.
    void connectToServer(); // SpeedButton13: Połącz
    void runQuery(); // SpeedButton14: run
    void openSqlFile(); // SpeedButton16: open
    void saveSqlFile(); // SpeedButton17: save
    void exportCsv(); // SpeedButton18: CSV
    void exportHtml(); // SpeedButton19: HTML

    DocumentEditor* sqlEditor() const { return m_sql; }
    const ResultTable& results() const { return m_model->table(); }
    QString selectedTable() const;
    QStringList fieldNames() const { return m_fields; }

private:
    void buildMysqlPage();
    void buildResultsPage();
    void buildMenus();
    void listTables();
    void listColumns();
    void setSqlText(const QString& text);
    void insertIntoSql(const QString& text);
    void insertIntoDocument(const QString& text);
    // PHP code: inserted, with a warning for characters the page cannot carry.
    void insertPhpCode(const QString& code);
    // Needs a selected table: false (and the message) without one.
    bool requireTable();
    PhpCode::Connection phpConnection();
    void plainMessage(const QString& text);

    QWidget* m_mysqlPage;
    QWidget* m_resultsPage;
    EditorServices& m_services;
    MySqlConnection& m_connection;

    QLineEdit* m_host = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_db = nullptr;
    QTreeWidget* m_tables = nullptr;
    QWidget* m_queryPanel = nullptr; // Panel8
    QToolButton* m_phpButton = nullptr;
    DocumentEditor* m_sql = nullptr;
    QToolButton* m_htmlButton = nullptr;
    QTableView* m_grid = nullptr;
    ResultModel* m_model = nullptr;
    QLabel* m_status = nullptr;
    QMenu* m_tablesMenu = nullptr;
    QMenu* m_fieldsMenu = nullptr;
    QMenu* m_phpMenu = nullptr;
    QStringList m_fields;
    bool m_documentOpen = false;
    int m_connectTimeout = 10;
    int m_readTimeout = 30;
    QString m_socket;
    unsigned m_port = 0;
};
