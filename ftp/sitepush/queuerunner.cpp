/*
 * Runs queue rows against the FTP session, and loads or saves queue files chosen through file
 * prompts. run walks the rows in order and hands each upload or download to a helper. The helper
 * enters the right remote folder and passes the work to the transfers object, and failures become
 * red lines in the host's log. Folder and file errors are logged rather than thrown, except a
 * missing local download folder, which throws out of run. Every row leaves the session in some
 * other remote folder.
 */
#include "ftp/sitepush/queuerunner.h"

#include "ftp/common/ftplisting.h"
#include "ftp/common/ftplog.h"
#include "ftp/common/ftpsession.h"
#include "ftp/sitepush/sitetransfers.h"
#include "ftp/sitepush/transferhost.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>

#include <stdexcept>

QueueRunner::QueueRunner(FtpSession& session, SiteTransfers& transfers, TransferHost& host)
    : m_session(session)
    , m_transfers(transfers)
    , m_host(host)
{
}

std::optional<QList<QueueRow>> QueueRunner::open()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Otwórz kolejkę:");
    q.filter = QStringLiteral("Kolejki FTP (*.ftpq)");
    const auto path = Prompt::instance().openFile(m_host.dialogParent(), q);
    // No path means the user cancelled, which the caller sees as no rows.
    if (!path)
        return std::nullopt;
    // The queue holds what was read; a file that could not be read says why.
    QString error;
    QList<QueueRow> rows = QueueFile::load(*path, &error);
    // The rows are returned even after an error, with the red line telling why reading stopped.
    if (!error.isEmpty())
        m_host.addLog(QStringLiteral("<c:red>Nie można odczytać kolejki <b>") + LogMarkup::escape(*path) + QStringLiteral("</b>: ")
                      + LogMarkup::escape(error));
    return rows;
}

void QueueRunner::save(const QList<QueueRow>& rows)
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz kolejkę:");
    q.filter = QStringLiteral("Kolejki FTP (*.ftpq)");
    const auto answer = Prompt::instance().saveFile(m_host.dialogParent(), q);
    if (!answer)
        return;
    QString error;
    const QString path = QueueFile::withExtension(answer->path());
    if (!QueueFile::save(path, rows, &error))
        m_host.addLog(QStringLiteral("<c:red>Nie można zapisać kolejki <b>") + LogMarkup::escape(path) + QStringLiteral("</b>: ")
                      + LogMarkup::escape(error));
}

bool QueueRunner::enterRemoteFolder(const QString& path)
{
    try {
        // Starting at the root makes the path absolute, whatever folder the session was in.
        // Example: "/a/b/" enters "/", then "a", then "b"; the first refusal ends the walk and the
        // whole path is reported.
        m_session.cwd(QStringLiteral("/"));
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts))
            m_session.cwd(part);
    } catch (const FtpError& e) {
        m_host.addLog(QStringLiteral("<c:red>Nie można wejść do folderu <b>") + LogMarkup::escape(path) + QStringLiteral("</b>: ")
                      + LogMarkup::escape(e.message()));
        return false;
    }
    return true;
}

bool QueueRunner::runUploadItem(const QueueRow& row)
{
    QString target = row.target;
    if (!target.endsWith(u'/'))
        target += u'/';
    const QFileInfo source(row.source);
    if (!source.exists()) {
        m_host.addLog(QStringLiteral("<c:red>Nie ma pliku ani folderu <b>") + LogMarkup::escape(row.source) + QStringLiteral("</b> – pominięto"));
        return false;
    }
    if (source.isDir())
        return m_transfers.uploadFolder(row.source, target) == 0;
    // The file goes into the target itself: only once the target is entered.
    if (!enterRemoteFolder(target))
        return false;
    return m_transfers.uploadFile(row.source);
}

bool QueueRunner::runDownloadItem(const QueueRow& row)
{
    // Throws instead of returning false, so the exception leaves run and ends the whole queue
    // rather than just this row.
    if (!QFileInfo(row.target).isDir())
        throw std::runtime_error(QStringLiteral("Nie można otworzyć folderu lokalnego %1.").arg(row.target).toStdString());
    // Example: "/pub/docs/" becomes "/pub/docs", with name "docs" and parent "/pub". A source of
    // "/" leaves an empty name, and the row fails.
    const QString source = row.source.endsWith(u'/') ? row.source.chopped(1) : row.source;
    const QString name = source.section(u'/', -1);
    const QString parent = source.section(u'/', 0, -2);
    if (name.isEmpty() || !enterRemoteFolder(parent))
        return false;
    // The local panel moves to the target folder before the download starts.
    m_host.openLocalPath(row.target);
    ListingEntry entry;
    entry.name = name;
    entry.rawName = m_session.encode(name);
    // A folder is what the server lets us enter; anything else is fetched as a file.
    bool folder = false;
    try {
        // Entering and then leaving again tests for a folder without needing a listing; a refusal
        // falls to the catch and the entry stays a file.
        m_session.cwd(FtpName(entry.rawName));
        folder = true;
        m_session.cwd(QStringLiteral(".."));
    } catch (const FtpReplyError&) {
    }
    if (folder) {
        entry.kind = ListingEntry::Kind::Folder;
        return m_transfers.downloadFolder(entry, row.target, false) == 0;
    }
    entry.kind = ListingEntry::Kind::File;
    try {
        m_session.setTransferType(FtpTransferType::Binary);
        // SIZE is asked in binary mode. A negative answer becomes 0, and a refusal leaves the size
        // as the entry was built.
        entry.size = qMax<qint64>(0, m_session.size(FtpName(entry.rawName)));
    } catch (const FtpReplyError&) {
    }
    return m_transfers.downloadFile(entry, row.target);
}

void QueueRunner::run(const QList<QueueRow>& rows)
{
    // Clears an earlier cancel so the new run can start; the check at the top of each pass stops
    // the loop once the user cancels.
    m_transfers.clearCancelled();
    for (int i = 0; i < rows.size(); ++i) {
        if (m_transfers.cancelled())
            break;
        const QueueRow& row = rows[i];
        bool ok = true;
        if (row.kind == QueueRow::Upload)
            ok = runUploadItem(row);
        else if (row.kind == QueueRow::Download)
            ok = runDownloadItem(row);
        else
            continue;
        // A failure caused by cancelling is not reported. Row numbers in the log count from 1.
        if (!ok && !m_transfers.cancelled())
            m_host.addLog(QStringLiteral("<c:red>Pozycja kolejki nr ") + QString::number(i + 1) + QStringLiteral(" nie została wykonana w całości: <b>")
                          + LogMarkup::escape(row.source));
    }
    // The remote list is read again once, at the end, and only while still connected.
    if (m_session.connected())
        m_host.refreshRemoteList();
}
