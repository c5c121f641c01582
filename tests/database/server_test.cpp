// The connection and the runner against a real MariaDB.
#include "editor/database/querytexts.h"
#include "editor/database/sqlrunner.h"
#include "tests/database/mysqlfixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>

namespace {

// Any prompt is a test failure, and the nullopt answer declines it, for statements that contain no
// placeholders.
SqlText::Asker noQuestions()
{
    return [](const QString& p) -> std::optional<QString> {
        ADD_FAILURE() << "unexpected prompt " << p.toStdString();
        return std::nullopt;
    };
}

class Server : public MySqlTest {
protected:
    void SetUp() override
    {
        MySqlTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        QString error;
        // An ASSERT in SetUp stops the test, so no test body runs without a live connection.
        ASSERT_EQ(m_connection.connect(settings(), &error), MySqlConnection::ConnectResult::Connected)
            << error.toStdString();
    }
    RunOutcome run(const QString& text, const SqlText::Asker& ask = noQuestions())
    {
        // Each call runs the whole text through runSqlText on the fixture's connection, with the
        // given asker answering the prompts.
        return runSqlText(m_connection, text, ask);
    }
};

TEST_F(Server, ListsTablesAndRunsASelectWithAPrompt)
{
    adminRun("CREATE TABLE osoby (id INT, imie VARCHAR(20), created INT) CHARACTER SET latin2");
    adminRun("INSERT INTO osoby VALUES (1,'Ala',10),(2,'Ola',NULL),(3,'Ela',30)");
    EXPECT_EQ(m_connection.tables(), QStringList {"osoby"});
    EXPECT_EQ(m_connection.columns("osoby"), (QStringList {"id", "imie", "created"}));

    QStringList asked;
    // The bracketed text is a prompt: its name is asked once and the answer "1" takes its place,
    // so all three rows match.
    const RunOutcome all = run("SELECT id, imie, created FROM osoby WHERE id >= [Od numeru] ORDER BY id",
                               [&](const QString& p) {
                                   asked << p;
                                   return std::optional<QString>("1");
                               });
    EXPECT_EQ(asked, QStringList {"Od numeru"});
    ASSERT_FALSE(all.failed()) << all.error.toStdString();
    ASSERT_TRUE(all.table);
    EXPECT_EQ(all.table->fields, (QStringList {"id", "imie", "created"}));
    // recordCount leaves out the header row, which rowCount includes.
    ASSERT_EQ(all.table->recordCount(), 3); // header plus exactly three rows
    EXPECT_EQ(all.table->rowCount(), 4);
    EXPECT_EQ(all.table->record(1), (QStringList {"2", "Ola", ""})); // NULL shows empty
    EXPECT_EQ(all.table->record(2)[2], "30"); // a column named "created" is shown

    const RunOutcome none = run("SELECT * FROM osoby WHERE id > 99");
    ASSERT_TRUE(none.table);
    EXPECT_EQ(none.table->rowCount(), 1); // the header row only
    // Each field name is quoted and followed by ", ", and the row ends in CRLF, even when there
    // are no records.
    EXPECT_EQ(csvText(*none.table), "\"id\", \"imie\", \"created\", \r\n");
}

TEST_F(Server, OddNamesAndValuesWithSemicolonsAndQuotesRoundTrip)
{
    // The table name holds a backtick and both kinds of quote; the value holds a semicolon, both
    // quotes and a backslash.
    const QString table = "we`ird 'name\"";
    const QString value = "a;b 'c' \"d\" \\e";
    // The value is also the column's default, which the empty-values INSERT below shows.
    const RunOutcome made = run(QueryTexts::createTable(SqlText::quoteIdentifier(table),
                                                        {{"v", "VARCHAR", "60", "", value}})
                                + " CHARACTER SET latin2");
    ASSERT_FALSE(made.failed()) << made.error.toStdString();
    EXPECT_TRUE(made.lastIsSilent);
    EXPECT_EQ(m_connection.tables(), QStringList {table});
    EXPECT_EQ(m_connection.columns(table), QStringList {"v"});

    const QString quoted = SqlText::quoteIdentifier(table);
    // Three statements in one text: the semicolon inside the escaped value must not split the
    // text, as statementsRun == 3 shows.
    const RunOutcome filled = run("INSERT INTO " + quoted + " VALUES ('" + SqlText::escapeValue(value)
                                  + "'); INSERT INTO " + quoted + " () VALUES (); SELECT v FROM " + quoted);
    ASSERT_FALSE(filled.failed()) << filled.error.toStdString();
    EXPECT_EQ(filled.statementsRun, 3);
    ASSERT_TRUE(filled.table);
    ASSERT_EQ(filled.table->recordCount(), 2);
    EXPECT_EQ(filled.table->record(0)[0], value);
    EXPECT_EQ(filled.table->record(1)[0], value); // the CREATE TABLE default
    // The table a template names is quoted, so the generated DROP runs as meant.
    EXPECT_FALSE(run(QueryTexts::dropTable(table)).failed());
    EXPECT_TRUE(m_connection.tables().isEmpty());
}

TEST_F(Server, PolishLettersStoredByOtherClientsSurvive)
{
    // Rows are written through the admin session, and the three columns are read back through the
    // panel's connection.
    adminRun("CREATE TABLE p (l2 VARCHAR(40) CHARACTER SET latin2, u8 VARCHAR(40) CHARACTER SET utf8mb4, "
             "`pole_ąę` INT)");
    const QString letters = "zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ";
    adminRun("INSERT INTO p VALUES ('" + letters + "','" + letters + "',1)");
    const RunOutcome r = run("SELECT * FROM p");
    ASSERT_TRUE(r.table);
    EXPECT_EQ(r.table->fields, (QStringList {"l2", "u8", "pole_ąę"}));
    EXPECT_EQ(r.table->record(0), (QStringList {letters, letters, "1"}));

    // And what the panel sends arrives as the same letters.
    ASSERT_FALSE(run("UPDATE p SET u8 = 'Źdźbło ś', l2 = 'ćma'").failed());
    const RunOutcome back = run("SELECT l2, u8, HEX(u8) FROM p");
    ASSERT_TRUE(back.table);
    EXPECT_EQ(back.table->record(0).mid(0, 2), (QStringList {"ćma", "Źdźbło ś"}));
    // HEX shows the stored bytes are the UTF-8 of the letters, so they are not encoded twice.
    EXPECT_EQ(back.table->record(0).value(2), QString(QByteArray("Źdźbło ś").toHex().toUpper()));
}

TEST_F(Server, FailuresCarryTheServersTextAndStopTheRun)
{
    adminRun("CREATE TABLE t (a INT)");
    // The failing second statement is counted in statementsRun, and the third never runs; that is
    // why COUNT(*) finds only the first insert.
    const RunOutcome bad = run("INSERT INTO t VALUES (1); SELECT nope FROM t; INSERT INTO t VALUES (2)");
    EXPECT_TRUE(bad.failed());
    EXPECT_EQ(bad.failedStatement, "SELECT nope FROM t");
    EXPECT_TRUE(bad.error.contains("nope")) << bad.error.toStdString();
    EXPECT_EQ(bad.statementsRun, 2);
    const RunOutcome count = run("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(count.table);
    EXPECT_EQ(count.table->record(0).value(0), "1");

    const RunOutcome missing = run("SELECT * FROM żółw");
    EXPECT_TRUE(missing.error.contains("żółw")) << missing.error.toStdString();

    // Creating the existing table again fails, carrying the server's text.
    const RunOutcome create = run("CREATE TABLE t (a INT)");
    EXPECT_TRUE(create.failed());
    EXPECT_TRUE(create.error.contains("already exists")) << create.error.toStdString();

    // A statement without a result set gives no table, is not silent and reports its affected
    // rows.
    const RunOutcome insert = run("INSERT INTO t VALUES (3)");
    EXPECT_FALSE(insert.failed());
    EXPECT_FALSE(insert.table);
    EXPECT_FALSE(insert.lastIsSilent);
    EXPECT_EQ(insert.affectedRows, 1u);
}

TEST_F(Server, AProcedureThatReturnsRowsLeavesTheConnectionUsable)
{
    adminRun("CREATE TABLE t (a INT)");
    adminRun("INSERT INTO t VALUES (1),(2)");
    // The procedure returns two result sets, and only the first becomes the table: rows 1 and 2 of
    // column a.
    adminRun("CREATE PROCEDURE two() BEGIN SELECT a FROM t ORDER BY a; SELECT COUNT(*) FROM t; END");
    const RunOutcome called = run("CALL two()");
    ASSERT_FALSE(called.failed()) << called.error.toStdString();
    ASSERT_TRUE(called.table);
    EXPECT_EQ(called.table->recordCount(), 2);
    EXPECT_EQ(called.table->record(0), QStringList {"1"});
    EXPECT_EQ(called.table->record(1), QStringList {"2"});
    // The server's further results of the call must not block what follows.
    const RunOutcome next = run("SELECT COUNT(*) FROM t");
    ASSERT_FALSE(next.failed()) << next.error.toStdString();
    ASSERT_TRUE(next.table);
    EXPECT_EQ(next.table->record(0).value(0), "2");
}

TEST_F(Server, EveryCharacterGoesAndComesIntactWhateverTheColumnsCodePage)
{
    // "€" is in code page 1250 but not in ISO-8859-2; "→" and the emoji in neither.
    const QString values[] = {"5 → 6", "🎉", "€ 10", "zażółć", "O'Reilly \"q\" \\n", "", "<script>alert(1)</script>"};
    // The table name holds a colon, a Polish letter, a semicolon and a double quote, and takes
    // utf8mb4 so every value fits.
    adminRun("CREATE TABLE `w:ę;\"` (n INT, s VARCHAR(40)) CHARACTER SET utf8mb4");
    int n = 0;
    for (const QString& v : values) {
        const RunOutcome r = run("INSERT INTO `w:ę;\"` VALUES (" + QString::number(++n) + ", '" + SqlText::escapeValue(v) + "')");
        ASSERT_FALSE(r.failed()) << v.toStdString() << ": " << r.error.toStdString();
    }
    EXPECT_EQ(m_connection.tables(), QStringList {"w:ę;\""});
    const RunOutcome rows = run("SELECT s, HEX(s) FROM `w:ę;\"` ORDER BY n");
    ASSERT_TRUE(rows.table);
    ASSERT_EQ(rows.table->recordCount(), int(std::size(values)));
    for (int i = 0; i < rows.table->recordCount(); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        // Each record must match both the text and the uppercase hex of its UTF-8 bytes; the empty
        // value gives an empty hex.
        EXPECT_EQ(rows.table->record(i), (QStringList {values[i], QString(values[i].toUtf8().toHex().toUpper())}));
    }
    // The server's messages quote names and values with every character.
    const RunOutcome missing = run("SELECT * FROM `brak ż€`");
    EXPECT_TRUE(missing.error.contains("brak ż€")) << missing.error.toStdString();
}

TEST_F(Server, UserPasswordAndDatabaseWithPolishLettersConnect)
{
    // A name built from the test database's name is used so each run creates a different user;
    // mid(4) leaves out its first four characters.
    const QString user = QStringLiteral("użytk_%1").arg(m_database.mid(4));
    const QString database = m_database + QStringLiteral("_źó");
    adminRun("CREATE DATABASE `" + database + "`");
    // The user and its grant are made for both '%' and 'localhost', so the login is accepted
    // whichever host the server matches.
    adminRun("CREATE USER '" + user + "'@'%' IDENTIFIED BY 'hasło€'");
    adminRun("CREATE USER '" + user + "'@'localhost' IDENTIFIED BY 'hasło€'");
    adminRun("GRANT ALL ON `" + database + "`.* TO '" + user + "'@'%'");
    adminRun("GRANT ALL ON `" + database + "`.* TO '" + user + "'@'localhost'");
    ConnectionSettings s = settings();
    s.user = user;
    s.password = "hasło€";
    s.database = database;
    MySqlConnection other;
    QString error;
    EXPECT_EQ(other.connect(s, &error), MySqlConnection::ConnectResult::Connected) << error.toStdString();
    const RunOutcome who = runSqlText(other, "SELECT CURRENT_USER(), DATABASE()", noQuestions());
    ASSERT_TRUE(who.table);
    // Row 0 is the header, so row 1 holds the values; CURRENT_USER() gives user@host.
    EXPECT_TRUE(who.table->cell(1, 0).startsWith(user + "@")) << who.table->cell(1, 0).toStdString();
    EXPECT_EQ(who.table->cell(1, 1), database);
    other.disconnect();
    adminRun("DROP USER '" + user + "'@'%'");
    adminRun("DROP USER '" + user + "'@'localhost'");
    adminRun("DROP DATABASE `" + database + "`");
}

TEST_F(Server, AStatementTheServerDoesNotAnswerEndsAfterTheReadTimeoutAndConnectingAgainWorks)
{
    adminRun("CREATE TABLE t (a INT)");
    adminRun("INSERT INTO t VALUES (1)");
    ConnectionSettings s = settings();
    // A one-second read limit makes the blocked SELECT below end quickly.
    s.readTimeoutSeconds = 1;
    QString error;
    ASSERT_EQ(m_connection.connect(s, &error), MySqlConnection::ConnectResult::Connected) << error.toStdString();
    {
        // Another session holds the table; the SELECT waits on the server in silence.
        AdminSession holder(settings());
        holder.run("LOCK TABLES t WRITE");
        QElapsedTimer timer;
        timer.start();
        const RunOutcome r = run("SELECT * FROM t");
        // 900 ms rather than 1000 leaves slack for timer rounding; the upper bound shows the wait
        // did end.
        EXPECT_GE(timer.elapsed(), 900);
        EXPECT_LT(timer.elapsed(), 120000);
        EXPECT_TRUE(r.failed());
        EXPECT_FALSE(r.table);
        EXPECT_TRUE(r.error.contains("Serwer nie odpowiedział w ciągu 1 s")) << r.error.toStdString();
        // After a timeout the connection is dropped, so the next run gets the fixed no-connection
        // message instead of reaching the server.
        EXPECT_FALSE(m_connection.isConnected());
        EXPECT_EQ(run("SELECT 1").error, "Brak aktywnego połączenia z bazą danych");
    }
    ASSERT_EQ(m_connection.connect(s, &error), MySqlConnection::ConnectResult::Connected) << error.toStdString();
    const RunOutcome again = run("SELECT a FROM t");
    ASSERT_TRUE(again.table) << again.error.toStdString();
    EXPECT_EQ(again.table->record(0), QStringList {"1"});
}

// Every word the server lists among its keywords, as a column: each builder's
// statement runs and reaches the column, not a keyword or a number.
TEST_F(Server, BuiltStatementsRunForColumnsNamedAfterKeywordsAndNumbers)
{
    const RunOutcome listed = run("SELECT WORD FROM information_schema.KEYWORDS");
    ASSERT_TRUE(listed.table) << listed.error.toStdString();
    // Only plain identifier-shaped words become column names; all words, upper-cased, go into the
    // keyword set.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QSet<QString> keywords;
    QStringList names;
    for (int i = 0; i < listed.table->recordCount(); ++i) {
        const QString w = listed.table->record(i).value(0);
        keywords.insert(w.toUpper());
        if (word.match(w).hasMatch())
            names << w.toLower();
    }
    // More than 500 names shows the server's list was really read.
    ASSERT_GT(names.size(), 500);
    for (const QString& reserved : SqlText::reservedWords())
        EXPECT_TRUE(keywords.contains(reserved)) << reserved.toStdString() << " is no keyword of this server";
    // These names look like numbers and would be read as numbers if they were left unquoted.
    names << "1"
          << "1e5"
          << "0x1F"
          << "7";

    QStringList definitions, values;
    for (int i = 0; i < names.size(); ++i) {
        definitions << SqlText::quoteIdentifier(names[i]) + " VARCHAR(8)";
        // Each column gets its own value: column i holds 'wi' in the single row.
        values << "'w" + QString::number(i) + "'";
    }
    adminRun("CREATE TABLE k (" + definitions.join(", ") + ") CHARACTER SET latin1");
    adminRun("INSERT INTO k VALUES (" + values.join(", ") + ")");

    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QString value = "'w" + QString::number(i) + "'";
        const std::string shown = name.toStdString();
        const QString column = SqlText::visibleIdentifier(name);
        // Through the visible form of the name, the select shows the column qualified by k and
        // filters it on its own value. Exactly one record with "wi" twice proves the statement
        // reached the column and not a keyword or a number.
        const RunOutcome selected = run(QueryTexts::buildSelect(
            {"k"}, {{SqlText::visibleIdentifier("k") + '.' + column, {}, {}}, {column, " = " + value, "ASC"}}));
        ASSERT_FALSE(selected.failed()) << shown << ": " << selected.error.toStdString();
        ASSERT_TRUE(selected.table) << shown;
        ASSERT_EQ(selected.table->recordCount(), 1) << shown << ": " << selected.lastStatement.toStdString();
        EXPECT_EQ(selected.table->record(0), QStringList({"w" + QString::number(i), "w" + QString::number(i)}))
            << shown;

        // Each prompt is answered with the column's own quoted value; one affected row shows the
        // update found the record through that column.
        const auto answer = [&](const QString&) { return std::optional<QString>(value); };
        const RunOutcome updated = run(QueryTexts::updateRecords("k", {name}, name), answer);
        ASSERT_FALSE(updated.failed()) << shown << ": " << updated.error.toStdString();
        EXPECT_EQ(updated.affectedRows, 1u) << shown << ": " << updated.lastStatement.toStdString();

        // 'nic' matches no value, so nothing is deleted and the record stays for the next name.
        const auto nothing = [](const QString&) { return std::optional<QString>("'nic'"); };
        const RunOutcome deleted = run(QueryTexts::deleteRecord("k", name), nothing);
        ASSERT_FALSE(deleted.failed()) << shown << ": " << deleted.error.toStdString();
        EXPECT_EQ(deleted.affectedRows, 0u) << shown;
    }
    // The last name's value went, so the record is still there to delete by it.
    const auto empty = [](const QString&) { return std::optional<QString>("''"); };
    // The prompt is answered with an empty string, and exactly the one record goes.
    const RunOutcome deleted = run(QueryTexts::deleteRecord("k", "7"), empty);
    ASSERT_FALSE(deleted.failed()) << deleted.error.toStdString();
    EXPECT_EQ(deleted.affectedRows, 1u);

    // And as tables.
    for (const char* name : {"select", "order", "1", "1e5"}) {
        adminRun("CREATE TABLE " + SqlText::quoteIdentifier(name) + " (a INT)");
        const RunOutcome dropped = run(QueryTexts::dropTable(name));
        EXPECT_FALSE(dropped.failed()) << name << ": " << dropped.error.toStdString();
    }
    EXPECT_EQ(m_connection.tables(), QStringList {"k"});
}

TEST_F(Server, TheGeneratedCreateTableRuns)
{
    using C = QueryTexts::TableColumn;
    const QString statement = QueryTexts::createTable(
        "nowa", {C {"id", "INT", "11", "NOT NULL", "0"}, C {"nazwa", "VARCHAR", "40", "", "O'Brien \\ ;"}, C {"kiedy", "DATE", "", "", ""}, C {"", "INT", "", "", ""}});
    const RunOutcome r = run(statement);
    ASSERT_FALSE(r.failed()) << statement.toStdString() << ": " << r.error.toStdString();
    EXPECT_EQ(m_connection.columns("nowa"), (QStringList {"id", "nazwa", "kiedy"}));
    // Only kiedy is given, so id and nazwa show their defaults.
    const RunOutcome d = run("INSERT INTO nowa (kiedy) VALUES ('2024-01-02'); SELECT id, nazwa FROM nowa");
    ASSERT_TRUE(d.table);
    EXPECT_EQ(d.table->record(0), (QStringList {"0", "O'Brien \\ ;"}));
}

TEST_F(Server, ASecondConnectThatFailsKeepsTheFirst)
{
    adminRun("CREATE TABLE t (a INT)");
    ConnectionSettings wrong = settings();
    wrong.password = "zle-haslo";
    QString error;
    // The refused connect must leave the connection it already had, and its message must not
    // repeat the password.
    EXPECT_EQ(m_connection.connect(wrong, &error), MySqlConnection::ConnectResult::ServerRefused);
    EXPECT_TRUE(error.contains("Access denied")) << error.toStdString();
    EXPECT_FALSE(error.contains("zle-haslo"));

    ConnectionSettings noDb = settings();
    noDb.database = "brak_takiej_bazy";
    // A wrong database gives its own result, naming the database.
    EXPECT_EQ(m_connection.connect(noDb, &error), MySqlConnection::ConnectResult::DatabaseRefused);
    EXPECT_TRUE(error.contains("brak_takiej_bazy")) << error.toStdString();

    EXPECT_TRUE(m_connection.isConnected());
    EXPECT_EQ(m_connection.tables(), QStringList {"t"});
}

TEST(ServerTimeout, ASilentListenerGivesUpWithinTheConnectTimeout)
{
    // The kernel completes the handshake; nobody ever sends the greeting.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ConnectionSettings s;
    s.host = "127.0.0.1";
    s.port = silent.serverPort();
    s.user = "root";
    s.connectTimeoutSeconds = 1;
    MySqlConnection connection;
    QString error;
    QElapsedTimer timer;
    timer.start();
    // With a one-second connect timeout, the silent listener must be given up well inside 30 s and
    // reported as a refusal with a message.
    EXPECT_EQ(connection.connect(s, &error), MySqlConnection::ConnectResult::ServerRefused);
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(connection.isConnected());
    EXPECT_TRUE(connection.tables().isEmpty()); // no call on a handle that is not connected
    // Running on a handle that never connected reports failure and does not call the server.
    EXPECT_FALSE(connection.run("SELECT 1").ok);
}

} // namespace
