#include "editor/database/mysqlconnection.h"

#include "editor/database/sqltext.h"

#include <QLibrary>
#include <QMutex>

#include <atomic>

#include <errmsg.h>
#include <mariadb_version.h>
#include <mysql.h>

namespace {

// The client library is opened on the first connection: linked, it and the
// TLS libraries under it would be loaded at every start of the editor.
// clang-format never settles on this macro's line ends.
// clang-format off
#define KESTRUNE_MYSQL_CALLS(X)                                                                                 \
    X(mysql_init) X(mysql_options) X(mysql_real_connect) X(mysql_select_db) X(mysql_close) X(mysql_error)       \
    X(mysql_errno) X(mysql_list_tables) X(mysql_fetch_row) X(mysql_fetch_lengths) X(mysql_free_result)         \
    X(mysql_real_query) X(mysql_use_result) X(mysql_store_result) X(mysql_field_count) X(mysql_affected_rows)  \
    X(mysql_num_fields) X(mysql_fetch_fields) X(mysql_more_results) X(mysql_next_result)
// clang-format on

struct ClientLibrary {
#define KESTRUNE_MYSQL_MEMBER(name) decltype(&::name) name = nullptr;
    KESTRUNE_MYSQL_CALLS(KESTRUNE_MYSQL_MEMBER)
#undef KESTRUNE_MYSQL_MEMBER
};

std::atomic<const ClientLibrary*> openedLibrary {nullptr};

// The library's calls, or nullptr with the reason; a library that could not
// be opened is tried again at the next connection.
const ClientLibrary* clientLibrary(QString* error)
{
    if (const ClientLibrary* calls = openedLibrary.load(std::memory_order_acquire))
        return calls;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (const ClientLibrary* calls = openedLibrary.load(std::memory_order_acquire))
        return calls;
    // Never unloaded: handles may live as long as the program. The name is
    // the one the program was built against, found where the system keeps
    // its libraries.
    QLibrary library(QStringLiteral("mariadb"), MARIADB_PACKAGE_VERSION_ID / 10000);
    if (!library.load()) {
        if (error)
            *error = library.errorString();
        return nullptr;
    }
    static ClientLibrary found;
#define KESTRUNE_MYSQL_RESOLVE(name)                                             \
    found.name = reinterpret_cast<decltype(found.name)>(library.resolve(#name)); \
    if (!found.name) {                                                           \
        if (error)                                                               \
            *error = library.errorString();                                      \
        return nullptr;                                                          \
    }
    KESTRUNE_MYSQL_CALLS(KESTRUNE_MYSQL_RESOLVE)
#undef KESTRUNE_MYSQL_RESOLVE
    openedLibrary.store(&found, std::memory_order_release);
    return &found;
}

// Only reached with a handle, so the library is open.
const ClientLibrary& api() { return *openedLibrary.load(std::memory_order_acquire); }

const char* nullIfEmpty(const QByteArray& b) { return b.isEmpty() ? nullptr : b.constData(); }

// The server's messages come in the connection's character set too (they
// quote names and values).
QString errorOf(MYSQL* handle)
{
    const char* text = api().mysql_error(handle);
    return MySqlConnection::decode(text, static_cast<unsigned long>(qstrlen(text)));
}

} // namespace

MySqlConnection::MySqlConnection() = default;

MySqlConnection::~MySqlConnection() { disconnect(); }

void MySqlConnection::disconnect()
{
    if (m_handle)
        api().mysql_close(m_handle);
    m_handle = nullptr;
}

MySqlConnection::ConnectResult MySqlConnection::connect(const ConnectionSettings& s, QString* error)
{
    QString libraryError;
    if (!clientLibrary(&libraryError)) {
        if (error)
            *error = libraryError;
        return ConnectResult::ServerRefused;
    }
    MYSQL* handle = api().mysql_init(nullptr);
    if (!handle) {
        if (error)
            *error = QStringLiteral("mysql_init");
        return ConnectResult::ServerRefused;
    }
    const unsigned timeout = unsigned(std::max(1, s.connectTimeoutSeconds));
    const unsigned readTimeout = unsigned(std::max(1, s.readTimeoutSeconds));
    api().mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    api().mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    api().mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &readTimeout);
    api().mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = encode(s.host), user = encode(s.user), password = encode(s.password);
    const QByteArray socket = s.socket.toLocal8Bit();
    if (!api().mysql_real_connect(handle, nullIfEmpty(host), user.constData(), password.constData(), nullptr, s.port,
                                  nullIfEmpty(socket), 0)) {
        if (error)
            *error = errorOf(handle);
        api().mysql_close(handle);
        return ConnectResult::ServerRefused;
    }
    if (api().mysql_select_db(handle, encode(s.database).constData()) != 0) {
        if (error)
            *error = errorOf(handle);
        api().mysql_close(handle);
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
    return failure(api().mysql_errno(m_handle), errorOf(m_handle));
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
    MYSQL_RES* result = api().mysql_list_tables(m_handle, nullptr);
    if (!result) {
        failure();
        return names;
    }
    while (MYSQL_ROW row = api().mysql_fetch_row(result)) {
        const unsigned long* lengths = api().mysql_fetch_lengths(result);
        names << decode(row[0], lengths ? lengths[0] : 0);
    }
    api().mysql_free_result(result);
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
    if (api().mysql_real_query(m_handle, bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) {
        r.error = failure();
        return r;
    }
    // Rows are read as they come and kept once, in the table's own block.
    MYSQL_RES* result = api().mysql_use_result(m_handle);
    if (!result) {
        // No rows: a statement without a result set, or a failure reading it.
        if (api().mysql_field_count(m_handle) != 0) {
            r.error = failure();
            return r;
        }
        r.ok = true;
        r.affectedRows = api().mysql_affected_rows(m_handle);
        return r;
    }
    const unsigned fieldCount = api().mysql_num_fields(result);
    MYSQL_FIELD* fields = api().mysql_fetch_fields(result);
    for (unsigned i = 0; i < fieldCount; ++i)
        r.table.fields << decode(fields[i].name, fields[i].name_length);
    while (MYSQL_ROW row = api().mysql_fetch_row(result))
        r.table.appendRecord(row, api().mysql_fetch_lengths(result));
    // The end of the rows, or a connection lost half way through them.
    if (const unsigned code = api().mysql_errno(m_handle); code != 0) {
        const QString error = errorOf(m_handle);
        api().mysql_free_result(result);
        r.error = failure(code, error);
        r.table = {};
        return r;
    }
    api().mysql_free_result(result);
    r.ok = true;
    r.hasResultSet = true;
    // A procedure's call sends more results after its first; left unread,
    // they refuse every later statement of the connection.
    while (api().mysql_more_results(m_handle) && api().mysql_next_result(m_handle) == 0)
        if (MYSQL_RES* further = api().mysql_store_result(m_handle))
            api().mysql_free_result(further);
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
