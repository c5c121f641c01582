/*
 * Reads the PHP function list from a data file under DataPaths and keeps its lines for completion.
 */
#include "editor/base/completionwords.h"

#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"

bool CompletionWords::load(QString* error)
{
    // Cleared first, so a failed load leaves the list empty.
    m_phpFunctions.clear();
    const QString path = DataPaths::under(QStringLiteral("\\dane\\fwskrypty\\php3.dat"));
    QString reason;
    const auto text = TextFile::loadText(path, TextFile::Encoding::Auto, &reason);
    if (!text) {
        *error = QStringLiteral("nie można odczytać pliku ") + path + QStringLiteral(": ") + reason;
        return false;
    }
    m_phpFunctions = TextFile::splitLines(*text);
    return true;
}
