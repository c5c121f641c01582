#pragma once

#include "editor/database/mysqlconnection.h"
#include "editor/database/sqltext.h"

#include <optional>

// Running the panel's SQL text: its prompts are answered first, then its
// statements go to the server one by one, stopping at the first error.
struct RunOutcome {
    // The last result set of the run, when any statement gave one.
    std::optional<ResultTable> table;
    // The statement that failed and the server's text; empty when none did.
    QString failedStatement;
    QString error;
    // The last statement sent, and whether it is one whose success the
    // panel does not announce (CREATE, DROP).
    QString lastStatement;
    bool lastIsSilent = false;
    int statementsRun = 0;
    quint64 affectedRows = 0;

    bool failed() const { return !error.isEmpty(); }
};

RunOutcome runSqlText(MySqlConnection& connection, const QString& text, const SqlText::Asker& ask);

// The panel's message for a statement that gave no rows, and (when the
// server refused it) the server's own text below it.
QString noResultsMessage(const QString& statement, const QString& serverError = {});
