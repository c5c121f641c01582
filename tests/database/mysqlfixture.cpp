/*
 * Gives each test its own new database on the local server and runs administrative statements
 * against it outside the program's own connection. SetUp builds a name from the process id and a
 * counter, then drops and creates that database through a short-lived AdminSession. TearDown
 * closes the program's connection and drops the database again. settings() chooses socket or TCP
 * from the Kit peer and always connects as root. adminRun opens a new session for every statement.
 * createHostileTable builds and fills a table whose names and values need quoting and escaping.
 */
#include "tests/database/mysqlfixture.h"

#include <QCoreApplication>

#include <mysql.h>

namespace {

// Combined with the process id so that successive tests in one run get distinct databases, for
// example kes_4242_1 and then kes_4242_2.
int g_counter = 0;

} // namespace

ConnectionSettings MySqlTest::settings() const
{
    ConnectionSettings s;
    const Kit::MySqlPeer peer = Kit::mysql();
    if (!peer.socket.isEmpty()) {
        s.host = QStringLiteral("localhost");
        s.socket = peer.socket;
    } else {
        s.host = QStringLiteral("127.0.0.1");
        s.port = unsigned(peer.port);
    }
    s.user = QStringLiteral("root");
    s.database = m_database;
    s.connectTimeoutSeconds = 10;
    return s;
}

AdminSession::AdminSession(const ConnectionSettings& s)
{
    m_handle = mysql_init(nullptr);
    mysql_options(m_handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = s.host.toUtf8(), socket = s.socket.toLocal8Bit();
    // Connects with an empty password and no database. A database is selected afterwards, and only
    // when the settings name one, so a session can open before the test's database exists.
    if (!mysql_real_connect(m_handle, host.constData(), "root", "", nullptr, s.port,
                            socket.isEmpty() ? nullptr : socket.constData(), 0)) {
        // A failed connect records a non-fatal failure and leaves m_handle null, so run() then
        // stops at its ASSERT_TRUE without sending anything.
        ADD_FAILURE() << mysql_error(m_handle);
        mysql_close(m_handle);
        m_handle = nullptr;
        return;
    }
    if (!s.database.isEmpty())
        mysql_select_db(m_handle, s.database.toUtf8().constData());
}

AdminSession::~AdminSession()
{
    if (m_handle)
        mysql_close(m_handle);
}

void AdminSession::run(const QString& sql)
{
    ASSERT_TRUE(m_handle);
    const QByteArray bytes = sql.toUtf8();
    const int rc = mysql_real_query(m_handle, bytes.constData(), static_cast<unsigned long>(bytes.size()));
    // The error text is copied before mysql_store_result runs. Any result set is freed so that the
    // connection can take the next statement.
    const QString error = QString::fromUtf8(mysql_error(m_handle));
    if (MYSQL_RES* r = mysql_store_result(m_handle))
        mysql_free_result(r);
    ASSERT_EQ(rc, 0) << sql.toStdString() << ": " << error.toStdString();
}

void MySqlTest::adminRun(const QString& sql)
{
    AdminSession(settings()).run(sql);
}

namespace Hostile {

const QString table = QStringLiteral("pł`yta \"x\";1:2");
const QStringList columns = {QStringLiteral("nr"), QStringLiteral("ty tuł"), QStringLiteral("o;pis"),
                             QStringLiteral("k:lucz"), QStringLiteral("cy\"ta`t")};

QStringList values()
{
    return {QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("O'Reilly \"cytat\""), QStringLiteral("C:\\ścieżka\\"),
            QStringLiteral("🎉"), QStringLiteral("€ 5"), QString(), QStringLiteral("<script>alert(1)</script>")};
}

int recordCount() { return int(values().size()) + 1; }

QString quotedTable() { return QStringLiteral("`pł``yta \"x\";1:2`"); }

} // namespace Hostile

void MySqlTest::createHostileTable()
{
    adminRun("CREATE TABLE " + Hostile::quotedTable()
             + " (nr INT PRIMARY KEY, `ty tuł` VARCHAR(60), `o;pis` TEXT, `k:lucz` VARCHAR(60), `cy\"ta``t` VARCHAR(60))"
               " CHARACTER SET utf8mb4");
    const QStringList values = Hostile::values();
    QString insert = "INSERT INTO " + Hostile::quotedTable() + " VALUES ";
    for (int i = 0; i < values.size(); ++i) {
        QString v = values[i];
        v.replace("\\", "\\\\").replace("'", "''");
        // The single arg(v) fills all four %2 markers, so each record repeats its value in every
        // text column.
        insert += QStringLiteral("(%1, '%2', '%2', '%2', '%2'), ").arg(i + 1).arg(v);
    }
    // With seven values, this last record gets nr 8, which matches recordCount().
    insert += QStringLiteral("(%1, NULL, NULL, NULL, NULL)").arg(values.size() + 1);
    adminRun(insert);
}

void MySqlTest::SetUp()
{
    SUITE_REQUIRE_PEER(Kit::mysql().available(), "MariaDB (SUITE_TEST_MYSQL_SOCKET)");
    m_database = QStringLiteral("kes_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
    const QString name = m_database;
    // The name stays empty while dropping and creating, so settings() asks the admin session to
    // select no database.
    m_database.clear();
    adminRun(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    adminRun(QStringLiteral("CREATE DATABASE `%1`").arg(name));
    m_database = name;
}

void MySqlTest::TearDown()
{
    // An empty name means no database was named for this test, so there is nothing to drop.
    if (m_database.isEmpty())
        return;
    // The program's connection is closed first, so none of its sessions remain in the database
    // being dropped.
    m_connection.disconnect();
    const QString name = m_database;
    // Clearing the name keeps the admin session from selecting the database it drops, and it makes
    // a repeated TearDown return at once.
    m_database.clear();
    adminRun(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
}
