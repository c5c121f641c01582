// The texts the database tools build, without a server.
#include "editor/database/phpcode.h"
#include "editor/database/querytexts.h"
#include "editor/database/resulttable.h"
#include "editor/database/sqlrunner.h"
#include "editor/database/sqltext.h"
#include "tests/support/kit.h"

namespace {

struct PromptCase {
    const char* text;
    const char* expected;
    QStringList asked;
};

// Each case answers prompt p with "<p>", so the output shows exactly where every bracketed span
// went. The first "]" after a "[" closes it, so "a [x [y] b" asks "x [y" once. Spans that never
// close are cut away with their text, and a stray "]" is removed.
TEST(SqlPrompts, EachBracketIsAskedOnceAndTheAnswerTakesItsPlace)
{
    const PromptCase cases[] = {
        {"SELECT * FROM t WHERE id = [Numer]", "SELECT * FROM t WHERE id = <Numer>", {"Numer"}},
        {"a [x [y] b", "a <x [y> b", {"x [y"}}, // a "[" inside belongs to the prompt
        {"a ] b", "a  b", {}}, // a stray "]" is dropped
        {"a [never closed", "a ", {}}, // an unclosed prompt is dropped with its text
        {"[p][q]", "<p><q>", {"p", "q"}},
        {"no prompts; 'a;b'", "no prompts; 'a;b'", {}},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList asked;
        // The callback records every prompt text it is handed, so the asked list checks both the
        // number and the order of questions, not just the final text.
        const QString out = SqlText::expandPrompts(QString::fromUtf8(c.text), [&](const QString& p) {
            asked << p;
            return std::optional<QString>(u'<' + p + u'>');
        });
        EXPECT_EQ(out, QString::fromUtf8(c.expected));
        EXPECT_EQ(asked, c.asked);
    }
}

// The first answer holds "[c]" and a "]", and the expected output keeps both, so spliced answers
// are never scanned again. The count of 2 shows that no extra question came from the answer. The
// nullopt for "b" removes the span, brackets included.
TEST(SqlPrompts, AnswersAreSplicedAsTypedAndNotScannedAgain)
{
    int questions = 0;
    const QString out = SqlText::expandPrompts("x=[a] y=[b]", [&](const QString& p) -> std::optional<QString> {
        ++questions;
        if (p == "a")
            return QStringLiteral("'[c]' ]");
        return std::nullopt; // Cancel gives an empty value
    });
    EXPECT_EQ(out, "x='[c]' ] y=");
    EXPECT_EQ(questions, 2);
}

TEST(SqlStatements, SemicolonsInsideQuotesAndCommentsStay)
{
    const struct {
        const char* text;
        QStringList statements;
    } cases[] = {
        {"SELECT 1", {"SELECT 1"}},
        {"SELECT 1;", {"SELECT 1"}},
        {"INSERT INTO t VALUES ('a;b'); SELECT 2", {"INSERT INTO t VALUES ('a;b')", "SELECT 2"}},
        {"SELECT \"x;y\", `c;d` FROM t", {"SELECT \"x;y\", `c;d` FROM t"}},
        {"SELECT 'it''s;' ; SELECT 'a\\';b'", {"SELECT 'it''s;'", "SELECT 'a\\';b'"}},
        {"SELECT 1 -- note; more\n; SELECT 2", {"SELECT 1 -- note; more", "SELECT 2"}},
        {"SELECT 1 # x;y\n", {"SELECT 1 # x;y"}},
        {"SELECT /* a;b */ 1;;  ; ", {"SELECT /* a;b */ 1"}},
        {"SELECT 5--1; SELECT 3", {"SELECT 5--1", "SELECT 3"}}, // "--" without a blank is no comment
        {"", {}},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace puts the failing input into each failure
        // message.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SqlText::splitStatements(QString::fromUtf8(c.text)), c.statements);
    }
}

TEST(SqlStatements, LeadingKeywordSkipsBlanksAndComments)
{
    EXPECT_EQ(SqlText::leadingKeyword("  create table x (a int)"), "CREATE");
    EXPECT_EQ(SqlText::leadingKeyword("/* c */ -- d\n Drop table x"), "DROP");
    EXPECT_EQ(SqlText::leadingKeyword("SELECT created FROM t"), "SELECT");
}

// quoteIdentifier always wraps the name in backticks and doubles any backtick inside it.
// visibleIdentifier leaves a name bare only when it uses the characters seen in the plain cases,
// is no reserved word in any case, and does not start with a digit. Otherwise it quotes it the
// same way, so "2tabela" is quoted but "_1" is not.
TEST(SqlQuoting, IdentifiersAndValues)
{
    EXPECT_EQ(SqlText::quoteIdentifier("plain"), "`plain`");
    EXPECT_EQ(SqlText::quoteIdentifier("a`b"), "`a``b`");
    EXPECT_EQ(SqlText::visibleIdentifier("tab_1$"), "tab_1$");
    EXPECT_EQ(SqlText::visibleIdentifier("moja tabela"), "`moja tabela`");
    EXPECT_EQ(SqlText::visibleIdentifier("x`y"), "`x``y`");
    // Reserved words in any case and names that would read as numbers.
    for (const char* name : {"select", "Order", "KEY", "current_date", "1", "1e5", "0x1F", "2tabela"})
        EXPECT_EQ(SqlText::visibleIdentifier(name), u'`' + QString::fromLatin1(name) + u'`') << name;
    // These names stay bare although some look like keywords. "selected" also shows that the check
    // is on whole words, not prefixes.
    for (const char* name : {"name", "user", "date", "status", "t1", "_1", "selected"})
        EXPECT_EQ(SqlText::visibleIdentifier(name), QString::fromLatin1(name)) << name;
    // escapeValue doubles single quotes and backslashes. Here the literal backslash before "n"
    // becomes two, and the quote in O'Brien becomes ''.
    EXPECT_EQ(SqlText::escapeValue("O'Brien \\n"), "O''Brien \\\\n");
}

// Builds a fresh table with two fields and five records, (1, "n1") up to (5, "n5"), so no test
// shares state through it.
ResultTable fiveRecords()
{
    ResultTable t;
    t.fields = {"id", "nazwa"};
    for (int i = 1; i <= 5; ++i)
        t.appendRecord(QStringList {QString::number(i), "n" + QString::number(i)});
    return t;
}

// Records come either from raw server buffers with their lengths or from a QStringList. The bytes
// are read as UTF-8 up to the given length, so a null pointer and an empty buffer both give "".
// The grid view puts the field names at row 0, so rowCount is records + 1 (3 records give 4 rows)
// and cell(r, c) reads record r-1.
TEST(ResultRows, CellsComeBackAsTheyWereStoredFromTheServersBytes)
{
    ResultTable t;
    t.fields = {"a", "b", "c"};
    const QByteArray emoji = QString("🎉 €").toUtf8(), polish = QString("żółw").toUtf8();
    const char* first[] = {emoji.constData(), nullptr, ""};
    const unsigned long firstLengths[] = {(unsigned long)emoji.size(), 0, 0};
    t.appendRecord(first, firstLengths);
    // The length counts, not a NUL: a cell may hold one.
    const char second0[] = {'x', '\0', 'y'};
    const char* second[] = {second0, polish.constData(), "1"};
    const unsigned long secondLengths[] = {3, (unsigned long)polish.size(), 1};
    t.appendRecord(second, secondLengths);
    // A record with fewer values than fields is padded with empty cells, as record(2) shows.
    t.appendRecord({"only one"});
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.record(0), (QStringList {"🎉 €", "", ""}));
    EXPECT_EQ(t.record(1), (QStringList {QString::fromUtf8(second0, 3), "żółw", "1"}));
    EXPECT_EQ(t.record(2), (QStringList {"only one", "", ""}));
    EXPECT_EQ(t.cell(0, 1), "b");
    EXPECT_EQ(t.cell(2, 1), "żółw");
    // Any row or column outside the grid, including a negative one, gives "" instead of failing.
    EXPECT_EQ(t.cell(4, 0), "");
    EXPECT_EQ(t.cell(1, 3), "");
    EXPECT_EQ(t.cell(1, -1), "");
    // Asking for a record past the last one gives an empty list.
    EXPECT_TRUE(t.record(3).isEmpty());
    // A table with no fields and no records has no header row either, so rowCount is 0, not 1.
    EXPECT_EQ(ResultTable {}.rowCount(), 0);
}

// csvText writes the header line, then one line per record. Each cell is wrapped in double quotes,
// an inner quote becomes backslash-quote, and every cell, the last one too, is followed by ", "
// before the CRLF. A table without fields gives "", with no header line.
TEST(ResultExports, CsvHasTheHeaderFirstAndEscapesQuotes)
{
    ResultTable t;
    t.fields = {"a", "b"};
    t.appendRecord({"say \"hi\"", ""});
    t.appendRecord({"x,y", "zażółć 🎉 €"});
    EXPECT_EQ(csvText(t), "\"a\", \"b\", \r\n"
                          "\"say \\\"hi\\\"\", \"\", \r\n"
                          "\"x,y\", \"zażółć 🎉 €\", \r\n");
    EXPECT_EQ(csvText(ResultTable {}), "");
}

// The start and end are grid rows counted as rowCount does, with row 0 as the field names. The
// first call asks for 0..30 on a 6-row grid, so the header and all five records appear and the end
// is clipped. The second asks for rows 2..3, which are ids 2 and 3. Header, each row and footer
// each end with CRLF, even when empty.
TEST(ResultExports, HtmlRangeCountsGridRowsFromTheHeaderRow)
{
    const QString html = exportHtml(fiveRecords(), 0, 30, "<TABLE>", "<tr><td>{0}</td><td>{1}</td></tr>", "</TABLE>");
    EXPECT_EQ(html, "<TABLE>\r\n"
                    "<tr><td>id</td><td>nazwa</td></tr>\r\n"
                    "<tr><td>1</td><td>n1</td></tr>\r\n<tr><td>2</td><td>n2</td></tr>\r\n"
                    "<tr><td>3</td><td>n3</td></tr>\r\n<tr><td>4</td><td>n4</td></tr>\r\n"
                    "<tr><td>5</td><td>n5</td></tr>\r\n"
                    "</TABLE>\r\n");
    EXPECT_EQ(exportHtml(fiveRecords(), 2, 3, "", "{0}", ""), "\r\n2\r\n3\r\n\r\n");
}

TEST(ResultExports, HtmlPatternReplacementsAreNotScannedAgain)
{
    ResultTable t;
    t.fields = {"a", "b"};
    // The cell "{1}" fills "{0}" but is not then replaced by column 1's value, so the pattern is
    // filled in one pass. The range 1..1 picks only the record, so no header line is written.
    t.appendRecord({"{1}", "<b>x</b>"});
    // {2} names no column and stays; {01} is not column 1; cells go in as they are.
    EXPECT_EQ(exportHtml(t, 1, 1, "H", "{0}|{1}|{2}|{01}|{}", "F"), "H\r\n{1}|<b>x</b>|{2}|{01}|{}\r\nF\r\n");
}

// The templates pass names through visibleIdentifier, so "osoby" and "id" stay bare, "imię x" gets
// backticks and "a`b" gets its backtick doubled. The bracketed parts are prompts for expandPrompts
// when the query runs. updateRecords sets each column to ''.
TEST(QueryTemplates, PlainNamesReadAsTypedOthersAreQuoted)
{
    EXPECT_EQ(QueryTexts::deleteRecord("osoby", "id"), "DELETE FROM osoby WHERE id = [Wpisz numer rekordu do usunięcia]");
    EXPECT_EQ(QueryTexts::updateRecords("osoby", {"id", "imię x"}, "id"),
              "UPDATE osoby SET id = '', `imię x` = '' WHERE id = [Wpisz numer rekordu do uaktualnienia]");
    EXPECT_EQ(QueryTexts::dropTable("a`b"), "DROP TABLE `a``b`");
    EXPECT_EQ(QueryTexts::createDatabase(), "CREATE DATABASE [Podaj nazwę nowej bazy]");
    EXPECT_EQ(QueryTexts::dropDatabase("test"), "DROP DATABASE test");
}

// Each grid row is {expression, condition, sort}. "alias:expr" becomes "(expr) AS `alias`"; its
// condition tests "(expr)" and ORDER BY uses the quoted alias. Plain expressions are used as
// written. Conditions are each wrapped in parentheses and joined with AND. With no tables the
// result is ""; with no columns the select list is simply empty. A ":" inside backticks splits
// nothing.
TEST(SelectBuilder, BuildsTheStatementFromTheGrid)
{
    using C = QueryTexts::SelectColumn;
    const struct {
        const char* name;
        QStringList tables;
        QList<C> columns;
        const char* expected;
    } cases[] = {
        {"field with condition and sorted alias",
         {"osoby"},
         {C {"osoby.id", ">5", ""}, C {"suma:a+b", "", "ASC"}},
         "SELECT osoby.id, (a+b) AS `suma` FROM osoby WHERE (osoby.id>5) ORDER BY `suma` ASC"},
        {"condition on an alias uses its expression",
         {"t"},
         {C {"x:a*2", ">4", "DESC"}},
         "SELECT (a*2) AS `x` FROM t WHERE ((a*2)>4) ORDER BY `x` DESC"},
        {"empty grid", {"a", "b"}, {}, "SELECT  FROM a, b"},
        {"two conditions", {"t"}, {C {"a", "=1", ""}, C {"b", "<2", ""}}, "SELECT a, b FROM t WHERE (a=1) AND (b<2)"},
        {"no table", {}, {C {"a", "", ""}}, ""},
        {"names that are not plain words are quoted in the FROM list",
         {"tab`le \"x\"", "plain_1"},
         {C {"`tab``le \"x\"`.`naz wa`", "", ""}},
         "SELECT `tab``le \"x\"`.`naz wa` FROM `tab``le \"x\"`, plain_1"},
        {"a \":\" inside backticks is no alias",
         {"t"},
         {C {"`a:b`", "=1", "ASC"}, C {"n:`c:d`+1", "", ""}},
         "SELECT `a:b`, (`c:d`+1) AS `n` FROM t WHERE (`a:b`=1) ORDER BY `a:b` ASC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QueryTexts::buildSelect(c.tables, c.columns), QString::fromUtf8(c.expected));
    }
}

TEST(CreateTableBuilder, BuildsTheStatementFromTheGrid)
{
    using C = QueryTexts::TableColumn;
    EXPECT_EQ(QueryTexts::createTable("nowa", {}), "CREATE TABLE nowa ()");
    EXPECT_EQ(QueryTexts::createTable("nowa", {C {"", "INT", "5", "x", "y"}}), "CREATE TABLE nowa ()");
    EXPECT_EQ(QueryTexts::createTable("t", {C {"id", "INT", "11", "NOT NULL", "0"}, C {"", "TEXT", "", "", ""}, C {"nazwa", "VARCHAR", "40", "", "O'Brien \\"}}),
              "CREATE TABLE t (id INT(11) NOT NULL DEFAULT '0', nazwa VARCHAR(40) DEFAULT 'O''Brien \\\\')");
}

// The password holds "$" and a double quote so the PHP string escaping is exercised. The omitted
// page encoding gives the same "latin2" charset as PageEncoding::Iso.
PhpCode::Connection connection(bool writePassword = true)
{
    return {"localhost", "jan", "ta$ne\"", "sklep", writePassword};
}

TEST(PhpSnippets, ConnectionCodeEscapesItsStringsAndKeepsThePasswordOutUnlessAllowed)
{
    // Strings go into PHP double quotes with "$" and '"' escaped by a backslash, so the password
    // comes out as ta\$ne\". Each generated line ends with a bare "\r".
    EXPECT_EQ(PhpCode::connectionCode(connection()),
              "$polaczenie=mysqli_connect(\"localhost\",\"jan\",\"ta\\$ne\\\"\");\r"
              "mysqli_set_charset($polaczenie,\"latin2\");\r"
              "mysqli_select_db($polaczenie,\"sklep\");\r");
    // With writePassword false the password slot holds the PHP variable instead of the text.
    // connectLine is the first two lines of connectionCode, without the database line. In the loop
    // that follows, only the mysqli_set_charset name follows the page. The user and password are
    // written as escaped UTF-8 bytes for every page.
    EXPECT_EQ(PhpCode::connectionCode(connection(false)),
              "$polaczenie=mysqli_connect(\"localhost\",\"jan\",\"$haslo_bazy\");\r"
              "mysqli_set_charset($polaczenie,\"latin2\");\r"
              "mysqli_select_db($polaczenie,\"sklep\");\r");
    // Without a password there is nothing to keep out.
    EXPECT_EQ(PhpCode::connectLine({"h", "u", "", "d", false}),
              "$polaczenie=mysqli_connect(\"h\",\"u\",\"\");\rmysqli_set_charset($polaczenie,\"latin2\");\r");
    // The connection talks in the page's bytes; the user and password go as
    // the panel's UTF-8 bytes, whatever the page.
    for (const auto& [page, set] : {std::pair {PageEncoding::Iso, "latin2"}, {PageEncoding::Win, "cp1250"}, {PageEncoding::Utf8, "utf8mb4"}})
        EXPECT_EQ(PhpCode::connectLine({"h", "użytkownik", "hasło€1\\$", "d", true, page}),
                  QString("$polaczenie=mysqli_connect(\"h\",\"u\\xC5\\xBCytkownik\",\"has\\xC5\\x82o\\xE2\\x82\\xAC1\\\\\\$\");\r"
                          "mysqli_set_charset($polaczenie,\"%1\");\r")
                      .arg(set))
            << set;
    // The SQL is escaped like the connection strings, so PHP cannot expand "$x" inside the
    // double-quoted query.
    EXPECT_EQ(PhpCode::asQuery("SELECT \"$x\" FROM t"),
              "mysqli_query($polaczenie,\"SELECT \\\"\\$x\\\" FROM t\");");
    EXPECT_EQ(PhpCode::asVariable("SELECT 1"), "$wynik=mysqli_query($polaczenie,\"SELECT 1\");");
    EXPECT_EQ(PhpCode::fetchRow(), "$rzad=mysqli_fetch_array($wynik);");
    EXPECT_EQ(PhpCode::echoField(), "echo mysqli_fetch_array($wynik)['nazwa_pola'];");
}

// charactersOutsidePage lists the characters of the code that the page encoding cannot hold, in
// the order they appear. UTF-8 holds all of them, while code page 1250 lacks the Cyrillic letter
// and the emoji.
TEST(PhpSnippets, CharactersThePageCannotCarryAreNamed)
{
    const QString code = "SELECT 'zażółć gęślą jaźń ŻÓŁĆ' FROM `€uro` WHERE a = 'Š„ж😀'";
    EXPECT_EQ(PhpCode::charactersOutsidePage(code, PageEncoding::Utf8), QStringList());
    EXPECT_EQ(PhpCode::charactersOutsidePage(code, PageEncoding::Win), (QStringList {"ж", "😀"}));
    // ISO-8859-2 reads the code page 1250 bytes of these as other characters.
    EXPECT_EQ(PhpCode::charactersOutsidePage(code, PageEncoding::Iso), (QStringList {"€", "Š", "„", "ж", "😀"}));
    // Every Polish letter, small and capital, exists in ISO-8859-2, so none is reported.
    EXPECT_EQ(PhpCode::charactersOutsidePage("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", PageEncoding::Iso), QStringList());
}

TEST(PhpSnippets, UpdateFormLinesEndCrLf)
{
    // This is the tail written after each field name. %1 becomes the $rzad key, so each box shows
    // that field of a fetched row. HTML lines end with CRLF, but the embedded connection lines
    // keep their own "\r", which gives "\r\r\n". The query is updateRecords keyed on the first
    // field, wrapped by asQuery.
    const QString value = "\" VALUE=\"<?= htmlspecialchars($rzad['%1'] ?? '', ENT_QUOTES | ENT_SUBSTITUTE, \"ISO-8859-1\") ?>\" ></TD></TR>\r\n";
    EXPECT_EQ(PhpCode::updateForm("strona.php", "osoby", {"id", "imie"}, connection(false)),
              "<TABLE><FORM ACTION=\"strona.php\" METHOD=POST>\r\n"
              "<INPUT TYPE=hidden name=upd_action value=update>\r\n"
              "<TR><TD>id:</TD><TD><INPUT TYPE=TEXT name=\"id"
                  + value.arg("id") + "<TR><TD>imie:</TD><TD><INPUT TYPE=TEXT name=\"imie" + value.arg("imie")
                  + "</TABLE><input type=submit value=Zapisz></FORM>\r\n"
                    "<?php\r\n"
                    "$upd_action=$_POST['upd_action'] ?? '';\r\n"
                    "if($upd_action==\"update\"){\r\n"
                    "$polaczenie=mysqli_connect(\"localhost\",\"jan\",\"$haslo_bazy\");\r"
                    "mysqli_set_charset($polaczenie,\"latin2\");\r\r\n"
                    "mysqli_select_db($polaczenie,\"sklep\");\r\r\n"
                    "mysqli_query($polaczenie,\"UPDATE osoby SET id = '', imie = '' WHERE id = [Wpisz numer rekordu do "
                    "uaktualnienia]\");\r\n"
                    "}; ?>\r\n");
    // Names go into the HTML escaped and into the PHP keys quoted.
    const QString odd = PhpCode::updateForm("a\"b.php", "t", {"x\"<y>'\\"}, connection(false));
    // In the HTML the name has its quote, "<" and ">" turned into entities, while the single quote
    // and backslash stay.
    EXPECT_TRUE(odd.contains("<FORM ACTION=\"a&quot;b.php\" METHOD=POST>")) << odd.toStdString();
    // Inside the single-quoted PHP key $rzad['...'], the single quote and backslash are
    // backslash-escaped instead, and the double quote and angle brackets stay raw.
    EXPECT_TRUE(odd.contains("<TR><TD>x&quot;&lt;y&gt;'\\:</TD><TD><INPUT TYPE=TEXT name=\"x&quot;&lt;y&gt;'\\\" "
                             "VALUE=\"<?= htmlspecialchars($rzad['x\"<y>\\'\\\\'] ?? ''"))
        << odd.toStdString();
}

TEST(PhpSnippets, PagedScriptTurnsPlaceholdersIntoRowMarks)
{
    PhpCode::PagedPage page;
    page.header = "<TABLE>\r\n";
    page.footer = "</TABLE>\r\n";
    page.rowPattern = "<tr><td>{pole1}</td><td>{pole2}</td></tr>";
    page.pageSize = 15;
    page.sql = "SELECT * FROM t WHERE a=\"$b\"";
    page.documentCaption = "wyniki.php";
    page.templateText = "// szablon\r\n";
    // The header is written first, then a PHP block between bare "\r" separators holding the
    // connection, file name, page size and escaped query. The row pattern follows with each
    // "{name}" turned into "||rzad|name||", then the template text, then the footer.
    EXPECT_EQ(PhpCode::pagedScript(page, connection()),
              "<TABLE>\r\n"
              "\r<?php\r"
              "$polaczenie=mysqli_connect(\"localhost\",\"jan\",\"ta\\$ne\\\"\");\r"
              "mysqli_set_charset($polaczenie,\"latin2\");\rmysqli_select_db($polaczenie,\"sklep\");\r"
              "$file_url=\"wyniki.php\";\r"
              "$show_ile=15;\r"
              "$query=\"SELECT * FROM t WHERE a=\\\"\\$b\\\"\";\r"
              "$rowek=\"<tr><td>||rzad|pole1||</td><td>||rzad|pole2||</td></tr>\";\r"
              "\r// szablon\r\n\r"
              "</TABLE>\r\n");
}

TEST(RunMessages, NoResultsNamesTheStatementAndTheServersText)
{
    // The message quotes the statement as given.
    EXPECT_EQ(noResultsMessage("INSERT INTO t VALUES (1)"),
              "Zapytanie \"INSERT INTO t VALUES (1)\" nie zwróciło wyników. Sprawdź jej poprawnosc jsli wyniki były "
              "oczekiwane.");
    // A server error text, when given, is appended after a blank line.
    EXPECT_TRUE(noResultsMessage("x", "Table 'a.t' doesn't exist").endsWith("\n\nTable 'a.t' doesn't exist"));
}

} // namespace
