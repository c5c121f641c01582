#pragma once

#include "editor/database/mysqlconnection.h"
#include "tests/support/kit.h"

#include <QString>

// A database of the test's own on the server scripts/test starts (root over
// its socket, no password), dropped when the test ends.
class MySqlTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // How the program connects to it.
    ConnectionSettings settings() const;
    // Runs a statement through a connection of the test's own in utf8mb4, as
    // another client would; fails the test on an error.
    void adminRun(const QString& sql);

    QString m_database;
    MySqlConnection m_connection;
};
