#include "tests/database/mysqlfixture.h"

#include <QCoreApplication>

#include <mysql.h>

namespace {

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

void MySqlTest::adminRun(const QString& sql)
{
    const ConnectionSettings s = settings();
    MYSQL* handle = mysql_init(nullptr);
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = s.host.toUtf8(), socket = s.socket.toLocal8Bit();
    ASSERT_TRUE(mysql_real_connect(handle, host.constData(), "root", "", nullptr, s.port,
                                   socket.isEmpty() ? nullptr : socket.constData(), 0))
        << mysql_error(handle);
    if (!m_database.isEmpty())
        mysql_select_db(handle, m_database.toUtf8().constData());
    const QByteArray bytes = sql.toUtf8();
    const int rc = mysql_real_query(handle, bytes.constData(), static_cast<unsigned long>(bytes.size()));
    const QString error = QString::fromUtf8(mysql_error(handle));
    if (MYSQL_RES* r = mysql_store_result(handle))
        mysql_free_result(r);
    mysql_close(handle);
    ASSERT_EQ(rc, 0) << sql.toStdString() << ": " << error.toStdString();
}

void MySqlTest::SetUp()
{
    SUITE_REQUIRE_PEER(Kit::mysql().available(), "MariaDB (SUITE_TEST_MYSQL_SOCKET)");
    m_database = QStringLiteral("kes_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
    const QString name = m_database;
    m_database.clear();
    adminRun(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    adminRun(QStringLiteral("CREATE DATABASE `%1`").arg(name));
    m_database = name;
}

void MySqlTest::TearDown()
{
    if (m_database.isEmpty())
        return;
    m_connection.disconnect();
    const QString name = m_database;
    m_database.clear();
    adminRun(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
}
