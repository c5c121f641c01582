#pragma once

#include "editor/database/resulttable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct st_mysql;

// Where and as whom to connect. The panel has no port or socket box: the
// client library then takes its defaults (MYSQL_TCP_PORT, MYSQL_UNIX_PORT).
struct ConnectionSettings {
    QString host;
    QString user;
    QString password;
    QString database;
    unsigned port = 0;
    QString socket;
    int connectTimeoutSeconds = 10;
    // How long a statement may wait for the server's next packet (or for
    // the server to take what is sent) before the connection is given up.
    // It also ends a query that computes longer than this in silence.
    int readTimeoutSeconds = 30;
};

// What one statement gave.
struct StatementResult {
    bool ok = false;
    bool hasResultSet = false; // rows came back (possibly none)
    ResultTable table;
    QString error; // the server's or the library's text
    quint64 affectedRows = 0;
};

// The program's one connection to a MySQL server. The connection's
// character set is utf8mb4 and every text goes and comes as UTF-8, so every
// character survives whatever the columns hold.
class MySqlConnection {
public:
    MySqlConnection();
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection&) = delete;
    MySqlConnection& operator=(const MySqlConnection&) = delete;

    enum class ConnectResult { Connected,
                               ServerRefused,
                               DatabaseRefused };
    // Connects a new handle and selects the database; only on success does
    // it replace the one in use, so a failed attempt leaves that as it was.
    ConnectResult connect(const ConnectionSettings& settings, QString* error = nullptr);
    bool isConnected() const { return m_handle != nullptr; }
    void disconnect();
    QString database() const { return m_database; }

    // The tables of the current database; empty on failure.
    QStringList tables();
    // The columns of a table (SHOW COLUMNS, the name quoted); empty on failure.
    QStringList columns(const QString& table);
    // Sends one statement whole (its length given, so a NUL cannot cut it)
    // and reads the whole result. A server that stops answering or is gone
    // closes the connection: the next connect() opens a new one.
    StatementResult run(const QString& statement);

    static QByteArray encode(const QString& text);
    static QString decode(const char* bytes, unsigned long length);

    // The one connection the panel and the SELECT editor share.
    static MySqlConnection& shared();

private:
    // The error of a failed call; the connection is closed when it was lost.
    QString failure();
    QString failure(unsigned code, QString error);

    st_mysql* m_handle = nullptr;
    QString m_database;
    int m_readTimeout = 30;
};
