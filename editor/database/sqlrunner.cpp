/*
 * Expands the text's prompts, sends its statements through the connection one at a time and
 * collects into a RunOutcome what the panel needs to report. noResultsMessage builds the text
 * shown when a statement returned no rows.
 */
#include "editor/database/sqlrunner.h"

RunOutcome runSqlText(MySqlConnection& connection, const QString& text, const SqlText::Asker& ask)
{
    RunOutcome outcome;
    const QString expanded = SqlText::expandPrompts(text, ask);
    for (const QString& statement : SqlText::splitStatements(expanded)) {
        StatementResult r = connection.run(statement);
        ++outcome.statementsRun;
        // Set before the result is checked, so on failure these describe the statement that
        // failed.
        outcome.lastStatement = statement;
        const QString keyword = SqlText::leadingKeyword(statement);
        outcome.lastIsSilent = keyword == QLatin1String("CREATE") || keyword == QLatin1String("DROP");
        if (!r.ok) {
            outcome.failedStatement = statement;
            // A failure without server text still gets "?", so failed() sees it.
            outcome.error = r.error.isEmpty() ? QStringLiteral("?") : r.error;
            break;
        }
        // A later result set replaces an earlier one, and affectedRows keeps the count of the last
        // statement that returned no rows.
        if (r.hasResultSet)
            outcome.table = std::move(r.table);
        else
            outcome.affectedRows = r.affectedRows;
    }
    return outcome;
}

QString noResultsMessage(const QString& statement, const QString& serverError)
{
    QString text = QStringLiteral("Zapytanie \"") + statement
        + QStringLiteral("\" nie zwróciło wyników. Sprawdź jej poprawnosc jsli wyniki były oczekiwane.");
    if (!serverError.isEmpty())
        text += QStringLiteral("\n\n") + serverError;
    return text;
}
