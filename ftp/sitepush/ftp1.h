#pragma once

#include "ftp/common/ftpsession.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class ConnectionBook;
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
class Tabout;
class Taddconnection;
class Tconnections;
class Tprogres;

inline constexpr char kSitepushTitle[] = "sitepush 2.0";

// What differs between a run and a test: where the user's store and key
// live, and how long the server may take.
struct SitepushSettings {
    QString registryPath; // empty: the user's own
    QString keyPath; // empty: the user's own
    FtpTimeouts timeouts;
};

// sitepush's main window: one FTP server at a time, connected through the
// connection book; a remote list, a local panel, a queue and the log.
class Tfrm_mainfrm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_mainfrm(const SitepushSettings& settings = {}, QWidget* parent = nullptr);
    ~Tfrm_mainfrm() override;

    // The commands SetConnectedState enables only while connected.
    static const QStringList& connectedOnly();

    FtpSession& session() { return *m_session; }
    ConnectionBook& connectionBook() { return *ConnectionsIni; }
    Tconnections* connections() const { return m_connections.get(); }
    Taddconnection* addConnection() const { return m_addConnection.get(); }
    Tprogres* progres() const { return m_progres.get(); }
    Tabout* about() const { return m_about.get(); }
    MarkupLogView* logView() const { return log; }
    // The local tree's selected folder; empty while none is ("Drives").
    QString SelectedPath() const;
    void OpenLocalPath(const QString& path);

    // Shown by every transfer: the progress window with its line and file
    // bar, and the main window disabled until CloseProgress().
    void ShowProgress(const QString& markupLine, qint64 fileSize);
    void CloseProgress();

    QString ExeFolder;
    std::unique_ptr<ConnectionBook> ConnectionsIni;
    QStringList ListingLines;
    QStringList ListingSizes;
    QString TypedPassword;
    qint64 CurrentFileSize = 0;
    int FileCounter = 0;
    int FolderFileCount = 0;
    qint64 FolderByteTotal = 0;
    bool ReplaceAll = false;
    bool Cancelled = false;

public slots:
    void FormCreate();
    void SetConnectedState(bool connected);
    void Po2Click();
    void Roz1Click();
    void SpeedButton15Click();
    bool my_connect(const QString& user, const QString& host, const QString& password, bool passive, int port);
    void ChangeDirPath(const QString& path);
    void AddLog(const QString& text);
    void RefreshRemoteList();
    void AddListingLine(const QString& line);
    void JvPasswordForm1Ok(const QString& password, bool& accept);
    void nmFTP1Work(FtpWorkMode mode, qint64 count);
    void nmFTP1WorkEnd();
    void ProgressButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QToolButton* button(const char* name, const QString& text, const QString& hint);
    QString placementGroup() const;
    void storePlacement();

    SitepushSettings m_settings;
    std::unique_ptr<RegistryStore> m_store;
    std::unique_ptr<SecretBox> m_secrets;
    std::unique_ptr<FtpSession> m_session;
    std::unique_ptr<Taddconnection> m_addConnection;
    std::unique_ptr<Tconnections> m_connections;
    std::unique_ptr<Tprogres> m_progres;
    std::unique_ptr<Tabout> m_about;
    bool m_placementRestored = false;

    QAction* Po2 = nullptr;
    QAction* Roz1 = nullptr;
    QAction* SpeedButton13 = nullptr;
    QAction* SpeedButton14 = nullptr;
    QAction* SpeedButton15 = nullptr;
    QTreeWidget* kolejka = nullptr;
    QTreeWidget* ftp_list = nullptr;
    QLineEdit* command = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QTreeView* local_dirs = nullptr;
    QListView* local_list = nullptr;
    QFileSystemModel* m_dirModel = nullptr;
    QFileSystemModel* m_fileModel = nullptr;
    MarkupLogView* log = nullptr;
};
