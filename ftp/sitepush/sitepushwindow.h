#pragma once

#include "ftp/common/ftplisting.h"
#include "ftp/common/ftpsession.h"
#include "ftp/common/transferqueue.h"

#include <QIcon>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class ConnectionBook;
struct ConnectionEntry;
class MarkupLogView;
class QAction;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QToolButton;
class QTreeView;
class QTreeWidget;
class RegistryStore;
class SecretBox;
class QueueRunner;
class SiteTransfers;
class TransferHost;
class AboutDialog;
class ConnectionEditor;
class ConnectionsDialog;
class ProgressDialog;

// What differs between a run and a test: where the user's store and key
// live, how long the server may take and how much it may send.
struct SitepushSettings {
    QString registryPath; // empty: the user's own
    QString keyPath; // empty: the user's own
    FtpTimeouts timeouts;
    FtpLimits limits;
};

// sitepush's main window: one FTP server at a time, connected through the
// connection book; a remote list, a local panel, a queue and the log.
class SitepushWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SitepushWindow(const SitepushSettings& settings = {}, QWidget* parent = nullptr);
    ~SitepushWindow() override;

    // The commands setConnectedState enables only while connected.
    static const QStringList& connectedOnly();

    FtpSession& session() { return *m_session; }
    ConnectionBook& connectionBook() { return *m_book; }
    ConnectionsDialog* connectionsDialog() const { return m_connectionsDialog.get(); }
    ConnectionEditor* connectionEditor() const { return m_connectionEditor.get(); }
    ProgressDialog* progressDialog() const { return m_progressDialog.get(); }
    AboutDialog* aboutDialog() const { return m_aboutDialog.get(); }
    MarkupLogView* logView() const { return m_log; }
    // The local tree's selected folder; empty while none is ("Drives").
    QString selectedLocalPath() const;
    void openLocalPath(const QString& path);

    // Shown by every transfer: the progress window with its line and file
    // bar, and the main window disabled until closeProgress().
    void showProgress(const QString& markupLine, qint64 fileSize);
    void closeProgress();

    SiteTransfers& transfers() { return *m_transfers; }
    // The selected entry of the remote list (".." as a folder); none when nothing is selected.
    std::optional<ListingEntry> selectedEntry() const;
    // The file selected in the local file list; empty when none is.
    QString selectedLocalFile() const;

    // The queue's rows, top to bottom.
    QList<QueueRow> queueRows() const;
    void setQueueRows(const QList<QueueRow>& rows);
    void addQueueItem(const QueueRow& row);
    // "dane\ftp_kolejka.ini", written at close.
    static QString closingQueuePath();

    QString typedPassword;

public slots:
    void prepare();
    void setConnectedState(bool connected);
    void showConnections();
    void disconnectFromServer();
    void showAbout();
    bool connectToServer(const QString& user, const QString& host, const QString& password, bool passive, int port);
    void changeFolderPath(const QString& path);
    void addLog(const QString& text);
    void refreshRemoteList();
    void acceptTypedPassword(const QString& password, bool& accept);
    void onTransferWork(FtpWorkMode mode, qint64 count);
    void onTransferEnd();
    void cancelTransfer();

    // Double click or Enter on the remote list.
    void openSelectedEntry();
    void openRemoteFolder(const ListingEntry& folder);
    // "&Pobierz" and its menu.
    void downloadSelected();
    void downloadSelectedFolder(bool survey);
    void updateDownloadMenu();
    void deleteSelected();
    void makeRemoteFolder();
    // Enter in the command box.
    void sendCommandLine();
    void changePermissions();
    // "&Wgraj" under the file list and under the folder tree.
    void uploadSelectedFile();
    void uploadSelectedFolder();

    // The queue: "Wykonaj", "Usuń z kolejki", "Otwórz kolejkę", "Zapisz kolejkę"
    // and the three add commands.
    void runQueue();
    void removeQueueItem();
    void openQueue();
    void saveQueue();
    void queueSelectedFolder();
    void queueSelectedFile();
    void queueSelectedDownload();
    // The site box: the editor's sites; choosing one opens its folder.
    void fillSiteList();
    void openSelectedSite();
    // "&Publikuj".
    void publishSite();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QToolButton* button(const char* name, const QString& text, const QString& hint);
    QString placementGroup() const;
    void storePlacement();
    void tellDroppedPassword(const ConnectionEntry& entry);
    QIcon remoteIcon(int image);
    bool m_siteShown = false;
    bool m_droppedByUser = false; // "Rozłącz" ended the running call
    QStringList m_toldPasswordProblems; // each reason is told once a run

    SitepushSettings m_settings;
    std::unique_ptr<RegistryStore> m_store;
    std::unique_ptr<SecretBox> m_secrets;
    std::unique_ptr<FtpSession> m_session;
    std::unique_ptr<ConnectionBook> m_book;
    std::unique_ptr<ConnectionEditor> m_connectionEditor;
    std::unique_ptr<ConnectionsDialog> m_connectionsDialog;
    std::unique_ptr<ProgressDialog> m_progressDialog;
    std::unique_ptr<AboutDialog> m_aboutDialog;
    std::unique_ptr<TransferHost> m_transferHost;
    std::unique_ptr<SiteTransfers> m_transfers;
    std::unique_ptr<QueueRunner> m_queueRunner;
    std::vector<ListingEntry> m_entries; // of the remote list's rows, by EntryRole
    bool m_placementRestored = false;
    QIcon m_queueIcons[2]; // upload, download
    std::array<QIcon, 9> m_remoteIcons; // by ListingItem::image

    QAction* m_connectionsMenuAction = nullptr;
    QAction* m_disconnectMenuAction = nullptr;
    QAction* m_connectionsAction = nullptr;
    QAction* m_disconnectAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_downloadFolderAction = nullptr;
    QAction* m_surveyDownloadAction = nullptr;
    QTreeWidget* m_queue = nullptr;
    QTreeWidget* m_remoteList = nullptr;
    QLineEdit* m_commandLine = nullptr;
    QComboBox* m_siteBox = nullptr;
    QTreeView* m_localFolders = nullptr;
    QListView* m_localFiles = nullptr;
    QFileSystemModel* m_dirModel = nullptr;
    QFileSystemModel* m_fileModel = nullptr;
    MarkupLogView* m_log = nullptr;
};
