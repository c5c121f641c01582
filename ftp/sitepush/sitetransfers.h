#pragma once

#include "ftp/common/ftplisting.h"

#include <QSet>
#include <QString>

class FtpSession;
class TransferHost;

// sitepush's transfers: one file each way, and the folder walks (upload of a
// local tree, download and delete of a remote one). Every walk goes on past
// a failed file or folder, writes a red log line for it and a closing line
// with the count; names from the server never leave the local base folder.
class SiteTransfers {
public:
    SiteTransfers(FtpSession& session, TransferHost& host);
    ~SiteTransfers();

    // Deeper trees are not walked (a server can list a folder inside itself forever).
    static constexpr int kMaxDepth = 64;

    // Into localFolder under the entry's name; an existing file is kept.
    bool downloadFile(const ListingEntry& entry, const QString& localFolder);
    // Into the current remote folder under its own name, replacing.
    bool uploadFile(const QString& localPath);

    // The walks; each returns the number of files and folders that failed.
    int uploadFolder(const QString& localFolder, const QString& remoteFolder);
    int downloadFolder(const ListingEntry& folder, const QString& localBase, bool survey);
    int deleteFolder(const ListingEntry& folder);

    // "&Anuluj": the walk stops before its next file or folder.
    void cancel() { m_cancelled = true; }
    void clearCancelled() { m_cancelled = false; }
    bool cancelled() const { return m_cancelled; }
    int fileCounter() const { return m_fileCounter; }
    int folderFileCount() const { return m_folderFileCount; }
    qint64 folderByteTotal() const { return m_folderByteTotal; }

private:
    enum class Replace { Yes,
                         No,
                         All };
    Replace askReplace(const QString& caption, const QString& text);
    void fail(const QString& markup);
    void begin();
    int finish();
    // replacing: a file of that name is there, whose permissions the new one keeps.
    bool retrieveInto(const ListingEntry& entry, const QString& target, bool replacing);
    bool storeFrom(const QString& localPath, const QString& remoteName);
    QList<ListingEntry> listEntries();

    void downloadTree(const ListingEntry& folder, const QString& localParent, int depth);
    void downloadFolderFile(const ListingEntry& file, const QString& localFolder);
    bool surveyTree(const ListingEntry& folder, int depth);
    void deleteTree(const ListingEntry& folder, int depth);
    bool safeRemoteName(const ListingEntry& entry);

    FtpSession& m_session;
    TransferHost& m_host;
    bool halted() const { return m_cancelled || m_stopped; }

    bool m_cancelled = false;
    bool m_stopped = false; // the walk lost its place on the server
    bool m_bareListing = false; // the server refused "LIST -a" in this walk
    bool m_replaceAll = false;
    int m_fileCounter = 0;
    int m_folderFileCount = 0;
    qint64 m_folderByteTotal = 0;
    int m_failures = 0;
};
