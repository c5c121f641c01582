#pragma once

#include "ftp/common/ftpsession.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class HostSettings;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolButton;
class SecretBox;

inline constexpr char kQuickpushTitle[] = "sitepush 1.0 - sesja FTP";

// What differs between a run and a test: the key file, the port, the time-outs.
struct QuickpushSettings {
    QString keyPath; // empty: the user's own
    quint16 port = 21;
    FtpTimeouts timeouts;
};

// quickpush: the one-window FTP client. A server, user and password (kept
// in "FtpHost.ini"), the raw listing of the remote folder, single-entry
// commands, raw commands, the protocol log, and uploads of a whole folder or
// of a site made in the editor.
class QuickpushWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit QuickpushWindow(const QuickpushSettings& settings = {}, QWidget* parent = nullptr);
    ~QuickpushWindow() override;

    // The controls EnableFunctions switches (the abort button is not among them).
    static const QStringList& functionControls();
    static QString hostFilePath();
    // What main() sets for the whole program before the window opens.
    static void configureApplication();

    FtpSession& session() { return *m_session; }
    QStringList logLines() const;
    QStringList listingLines() const;

public slots:
    // "Połącz" / "Zerwij ...".
    void connectOrDisconnect();
    void enableFunctions(bool enabled);
    void changeRemoteDir(const QString& folder);
    // Double click, "&Pobierz": enter a folder or download a file.
    void openSelected();
    void updateDownloadCaption();
    void uploadFile();
    void deleteSelected();
    void goBack();
    void goToTypedFolder();
    void makeFolder();
    void sendCommand();
    void abortTransfer();
    void publishSite();
    void uploadFolder();
    void showInfo();
    void setTrace(bool on);

private:
    void buildWindow();
    void addLog(const QString& line);
    // Runs a command with the functions disabled, enabling them again after it.
    void runCommand(const std::function<void()>& command);
    // Uploads the files under localRoot into target; the closing message on success.
    void uploadTree(const QString& localRoot, const QString& target, const QString& doneMessage);
    void resetDisconnected();
    QToolButton* button(const char* name, const QString& text);
    bool selectedEntry(QByteArray* rawName, QString* name, bool* folder) const;

    QuickpushSettings m_settings;
    std::unique_ptr<SecretBox> m_secrets;
    std::unique_ptr<HostSettings> m_hosts;
    std::unique_ptr<FtpSession> m_session;

    bool m_transferring = false;
    bool m_abortRequested = false;
    bool m_droppedByUser = false;
    qint64 m_expectedSize = 0;
    qint64 m_progressScale = 1;
    QElapsedTimer m_transferStart;
    double m_transferSpeed = 0;

    QLineEdit* m_serverEdit = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QToolButton* m_connectButton = nullptr;
    QCheckBox* m_traceBox = nullptr;
    QCheckBox* m_passiveBox = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    QLineEdit* m_publishTargetEdit = nullptr;
    QListWidget* m_listing = nullptr;
    QToolButton* m_downloadButton = nullptr;
    QToolButton* m_abortButton = nullptr;
    QLineEdit* m_commandEdit = nullptr;
    QListWidget* m_log = nullptr;
    QSplitter* m_splitter = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_fileLabel = nullptr;
};
