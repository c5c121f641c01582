#pragma once

#include "ftp/common/transferqueue.h"

#include <QList>
#include <QString>

#include <optional>

class FtpSession;
class SiteTransfers;
class TransferHost;

// sitepush's queue at work: its rows run in order through the transfers,
// and read from or written to a queue file the user picks.
class QueueRunner {
public:
    QueueRunner(FtpSession& session, SiteTransfers& transfers, TransferHost& host);

    // "Wykonaj": every row top to bottom; a row that fails gets a red line
    // and the next one runs; "&Anuluj" ends the run.
    void run(const QList<QueueRow>& rows);
    // "Otwórz kolejkę": the rows read (those before an error, with a red line
    // saying why); none when the user cancels the question.
    std::optional<QList<QueueRow>> open();
    // "Zapisz kolejkę".
    void save(const QList<QueueRow>& rows);

private:
    bool runUploadItem(const QueueRow& row);
    bool runDownloadItem(const QueueRow& row);
    bool enterRemoteFolder(const QString& path);

    FtpSession& m_session;
    SiteTransfers& m_transfers;
    TransferHost& m_host;
};
