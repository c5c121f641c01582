#pragma once

#include "editor/database/mysqlconnection.h"
#include "tests/support/kit.h"

#include <QString>

struct st_mysql;

// A session of its own on the server, held open as another client's would
// be (in utf8mb4); a failing statement fails the test.
class AdminSession {
public:
    explicit AdminSession(const ConnectionSettings& settings);
    ~AdminSession();
    AdminSession(const AdminSession&) = delete;
    AdminSession& operator=(const AdminSession&) = delete;
    void run(const QString& sql);

private:
    st_mysql* m_handle = nullptr;
};

// A database of the test's own on the server scripts/test starts (root over
// its socket, no password), dropped when the test ends.
class MySqlTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // How the program connects to it.
    ConnectionSettings settings() const;
    friend class AdminSession;
    // Runs a statement through a connection of the test's own in utf8mb4, as
    // another client would; fails the test on an error.
    void adminRun(const QString& sql);
    // Makes the hostile table below, filled.
    void createHostileTable();

    QString m_database;
    MySqlConnection m_connection;
};

// A table whose names and values break whatever does not quote, escape or
// carry every character: a backtick, a double quote, a blank, ";" and ":"
// in the names; Polish letters, quotes, backslashes, an emoji, "€", an
// empty text and markup in the values.
namespace Hostile {
extern const QString table;
// "nr" first, then the four text columns.
extern const QStringList columns;
// Record i (nr i + 1) holds values()[i] in every text column; one more
// record, the last, holds NULL in them.
QStringList values();
int recordCount();
// The table's name as the tools write it into SQL.
QString quotedTable();
} // namespace Hostile
