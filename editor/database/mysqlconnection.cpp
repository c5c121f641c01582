#include "editor/database/mysqlconnection.h"

#include "editor/database/sqltext.h"
#include "platform/core/codec.h"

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
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "latin2");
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
    return ConnectResult::Connected;
}

QStringList MySqlConnection::tables()
{
    QStringList names;
    if (!m_handle)
        return names;
    MYSQL_RES* result = mysql_list_tables(m_handle, nullptr);
    if (!result)
        return names;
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
    for (const QStringList& record : r.table.records)
        names << record.value(0);
    return names;
}

StatementResult MySqlConnection::run(const QString& statement)
{
    StatementResult r;
    if (!m_handle) {
        r.error = QStringLiteral("Brak aktywnego połączenia z bazą danych");
        return r;
    }
    bool lossless = true;
    const QByteArray bytes = Codec::encodeIso88592(statement, &lossless);
    // Sent anyway, such a character would reach the server as "?" and be stored so.
    if (!lossless) {
        r.error = QStringLiteral("Polecenie zawiera znaki, których nie można przesłać w kodowaniu połączenia "
                                 "(ISO-8859-2); nie zostało wysłane.");
        return r;
    }
    if (mysql_real_query(m_handle, bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) {
        r.error = errorOf(m_handle);
        return r;
    }
    MYSQL_RES* result = mysql_store_result(m_handle);
    if (!result) {
        // No rows: a statement without a result set, or a failure reading it.
        if (mysql_field_count(m_handle) != 0) {
            r.error = errorOf(m_handle);
            return r;
        }
        r.ok = true;
        r.affectedRows = mysql_affected_rows(m_handle);
        return r;
    }
    r.ok = true;
    r.hasResultSet = true;
    const unsigned fieldCount = mysql_num_fields(result);
    MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned i = 0; i < fieldCount; ++i)
        r.table.fields << decode(fields[i].name, fields[i].name_length);
    r.table.records.reserve(qsizetype(mysql_num_rows(result)));
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        QStringList record;
        record.reserve(fieldCount);
        for (unsigned i = 0; i < fieldCount; ++i)
            record << (row[i] ? decode(row[i], lengths[i]) : QString());
        r.table.records << std::move(record);
    }
    mysql_free_result(result);
    // A procedure's call sends more results after its first; left unread,
    // they refuse every later statement of the connection.
    while (mysql_more_results(m_handle) && mysql_next_result(m_handle) == 0)
        if (MYSQL_RES* further = mysql_store_result(m_handle))
            mysql_free_result(further);
    return r;
}

QByteArray MySqlConnection::encode(const QString& text) { return Codec::encodeIso88592(text); }

QString MySqlConnection::decode(const char* bytes, unsigned long length)
{
    if (!bytes)
        return {};
    return Codec::decodeIso88592(QByteArray::fromRawData(bytes, qsizetype(length)));
}

MySqlConnection& MySqlConnection::shared()
{
    static MySqlConnection connection;
    return connection;
}
