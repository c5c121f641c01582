#include "editor/database/mysqlconnection.h"

#include "editor/database/sqltext.h"

#include <errmsg.h>
#include <mysql.h>

namespace {

const char* nullIfEmpty(const QByteArray& b) { return b.isEmpty() ? nullptr : b.constData(); }

// The server's messages come in the connection's character set too (they
// quote names and values).
QString errorOf(MYSQL* handle)
{
    const char* text = mysql_error(handle);
    return MySqlConnection::decode(text, static_cast<unsigned long>(qstrlen(text)));
}

} // namespace

MySqlConnection::MySqlConnection() = default;

MySqlConnection::~MySqlConnection() { disconnect(); }

void MySqlConnection::disconnect()
{
    if (m_handle)
        mysql_close(m_handle);
    m_handle = nullptr;
}

MySqlConnection::ConnectResult MySqlConnection::connect(const ConnectionSettings& s, QString* error)
{
    MYSQL* handle = mysql_init(nullptr);
    if (!handle) {
        if (error)
            *error = QStringLiteral("mysql_init");
        return ConnectResult::ServerRefused;
    }
    const unsigned timeout = unsigned(std::max(1, s.connectTimeoutSeconds));
    const unsigned readTimeout = unsigned(std::max(1, s.readTimeoutSeconds));
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &readTimeout);
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = encode(s.host), user = encode(s.user), password = encode(s.password);
    const QByteArray socket = s.socket.toLocal8Bit();
    if (!mysql_real_connect(handle, nullIfEmpty(host), user.constData(), password.constData(), nullptr, s.port,
                            nullIfEmpty(socket), 0)) {
        if (error)
            *error = errorOf(handle);
        mysql_close(handle);
        return ConnectResult::ServerRefused;
    }
    if (mysql_select_db(handle, encode(s.database).constData()) != 0) {
        if (error)
            *error = errorOf(handle);
        mysql_close(handle);
        return ConnectResult::DatabaseRefused;
    }
    disconnect();
    m_handle = handle;
    m_database = s.database;
    m_readTimeout = int(readTimeout);
    return ConnectResult::Connected;
}

QString MySqlConnection::failure()
{
    return failure(mysql_errno(m_handle), errorOf(m_handle));
}

QString MySqlConnection::failure(unsigned code, QString error)
{
    if (code == CR_SERVER_LOST || code == CR_SERVER_GONE_ERROR) {
        // A handle whose server went silent or away answers nothing more.
        disconnect();
        error = QStringLiteral("Serwer nie odpowiedział w ciągu %1 s albo zerwał połączenie; połączenie zostało "
                               "zamknięte. Kliknij \"Połącz\", aby połączyć się ponownie.\n")
                    .arg(m_readTimeout)
            + error;
    }
    return error;
}

QStringList MySqlConnection::tables()
{
    QStringList names;
    if (!m_handle)
        return names;
    MYSQL_RES* result = mysql_list_tables(m_handle, nullptr);
    if (!result) {
        failure();
        return names;
    }
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        names << decode(row[0], lengths ? lengths[0] : 0);
    }
    mysql_free_result(result);
    return names;
}

QStringList MySqlConnection::columns(const QString& table)
{
    QStringList names;
    if (!m_handle)
        return names;
    const StatementResult r = run(QStringLiteral("SHOW COLUMNS FROM ") + SqlText::quoteIdentifier(table));
    for (int i = 0; i < r.table.recordCount(); ++i)
        names << r.table.cell(i + 1, 0);
    return names;
}

StatementResult MySqlConnection::run(const QString& statement)
{
    StatementResult r;
    if (!m_handle) {
        r.error = QStringLiteral("Brak aktywnego połączenia z bazą danych");
        return r;
    }
    const QByteArray bytes = encode(statement);
    if (mysql_real_query(m_handle, bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) {
        r.error = failure();
        return r;
    }
    // Rows are read as they come and kept once, in the table's own block.
    MYSQL_RES* result = mysql_use_result(m_handle);
    if (!result) {
        // No rows: a statement without a result set, or a failure reading it.
        if (mysql_field_count(m_handle) != 0) {
            r.error = failure();
            return r;
        }
        r.ok = true;
        r.affectedRows = mysql_affected_rows(m_handle);
        return r;
    }
    const unsigned fieldCount = mysql_num_fields(result);
    MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned i = 0; i < fieldCount; ++i)
        r.table.fields << decode(fields[i].name, fields[i].name_length);
    while (MYSQL_ROW row = mysql_fetch_row(result))
        r.table.appendRecord(row, mysql_fetch_lengths(result));
    // The end of the rows, or a connection lost half way through them.
    if (const unsigned code = mysql_errno(m_handle); code != 0) {
        const QString error = errorOf(m_handle);
        mysql_free_result(result);
        r.error = failure(code, error);
        r.table = {};
        return r;
    }
    mysql_free_result(result);
    r.ok = true;
    r.hasResultSet = true;
    // A procedure's call sends more results after its first; left unread,
    // they refuse every later statement of the connection.
    while (mysql_more_results(m_handle) && mysql_next_result(m_handle) == 0)
        if (MYSQL_RES* further = mysql_store_result(m_handle))
            mysql_free_result(further);
    return r;
}

QByteArray MySqlConnection::encode(const QString& text) { return text.toUtf8(); }

QString MySqlConnection::decode(const char* bytes, unsigned long length)
{
    if (!bytes)
        return {};
    return QString::fromUtf8(bytes, qsizetype(length));
}

MySqlConnection& MySqlConnection::shared()
{
    static MySqlConnection connection;
    return connection;
}
