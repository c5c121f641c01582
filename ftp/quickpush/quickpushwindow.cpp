/*
 * Builds quickpush's single window and drives an FtpSession from it: connecting and logging in,
 * listing and entering remote folders, downloading, uploading and deleting entries, sending typed
 * commands and uploading whole local folder trees. Most handlers hand their FTP calls to
 * runCommand, which disables the function controls while a call runs and sets them again from the
 * session's connection state. The session's signals feed the log, the status label and the
 * progress bar; workBegin, work and workEnd share m_expectedSize, m_progressScale, m_transferring
 * and the abort flag. Listing rows keep the bytes the server sent, so selectedEntry can send a
 * name back exactly as received.
 */
#include "ftp/quickpush/quickpushwindow.h"

#include "ftp/common/ftplisting.h"
#include "ftp/common/hostsettings.h"
#include "ftp/common/remotepathmaker.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/piecedevice.h"
#include "platform/core/secretbox.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <exception>

namespace {

// Item data role holding a listing row's raw bytes, so a name can be sent back byte for byte
// instead of being re-encoded from the decoded text.
constexpr int RawLineRole = Qt::UserRole + 1;

// Every file under the folder, each folder's files before its sub-folders'
// (names sorted; dot-files included, as a site's .htaccess must go up too).
void collectFiles(const QString& folder, QStringList& files, int depth = 0)
{
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files << fi.filePath();
    // Files are still taken at depth 64; only the descent stops, so files in folders nested more
    // than 64 levels below the root are left out.
    if (depth >= 64)
        return;
    // Linked folders are skipped, so a link pointing back up the tree cannot make the walk repeat
    // itself.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (!fi.isSymLink())
            collectFiles(fi.filePath(), files, depth + 1);
}

} // namespace

// Object names of the controls and menu actions that enableFunctions switches together; each must
// match a name given in buildWindow, because a name found by neither lookup is passed over without
// notice.
const QStringList& QuickpushWindow::functionControls()
{
    static const QStringList names {
        QStringLiteral("DownloadButton"),
        QStringLiteral("UploadButton"),
        QStringLiteral("SpeedButton3"),
        QStringLiteral("DeleteButton"),
        QStringLiteral("Edit1"),
        QStringLiteral("SpeedButton1"),
        QStringLiteral("CurrentDirEdit"),
        QStringLiteral("ChDirButton"),
        QStringLiteral("BackButton"),
        QStringLiteral("CreateDirButton"),
        QStringLiteral("Edit971"),
        QStringLiteral("SpeedButton5"),
        QStringLiteral("Pobierz1"),
        QStringLiteral("Wgraj1"),
        QStringLiteral("Usun1"),
        QStringLiteral("Wstecz1"),
    };
    // A function-local static, so the list is built once and the returned reference stays valid.
    return names;
}

void QuickpushWindow::configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("quickpush"));
    // The program's title names the error box; it is no display name, which
    // the platform would append to the window's own caption.
    ErrorBox::configure(QString::fromUtf8(kQuickpushTitle));
}

// The host settings file under the data folder; HostSettings reads it in the constructor and
// writes it after a successful connect.
QString QuickpushWindow::hostFilePath() { return DataPaths::under(QStringLiteral("FtpHost.ini")); }

// m_hosts is built from *m_secrets, so the secret box must already exist when m_hosts is
// initialised.
QuickpushWindow::QuickpushWindow(const QuickpushSettings& settings, QWidget* parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_secrets(std::make_unique<SecretBox>(QStringLiteral("quickpush"), settings.keyPath))
    , m_hosts(std::make_unique<HostSettings>(hostFilePath(), *m_secrets))
    , m_session(std::make_unique<FtpSession>())
{
    setObjectName(QStringLiteral("quickpushform"));
    setWindowTitle(QStringLiteral("Tervion Software: sitepush 1.0"));
    m_session->setTimeouts(settings.timeouts);
    // buildWindow must run before enableFunctions and the text loads below, which find and fill
    // the widgets it makes.
    buildWindow();

    // What the window holds at start.
    enableFunctions(false);
    // Said now: the boxes then start as if nothing were stored.
    if (const QString error = m_hosts->readError(); !error.isEmpty())
        ErrorBox::show(error);
    // Whatever load returns replaces the defaults buildWindow put in the boxes.
    m_serverEdit->setText(m_hosts->load(QStringLiteral("FTPHOST")));
    m_userEdit->setText(m_hosts->load(QStringLiteral("FTPUSER")));
    QString passwordProblem;
    m_passwordEdit->setText(m_hosts->load(QStringLiteral("FTPPASS"), &passwordProblem));
    // An empty password box with no word of why would look like a lost setting.
    if (!passwordProblem.isEmpty())
        addLog(QStringLiteral("Nie można użyć zapisanego hasła: %1 Podaj hasło.").arg(passwordProblem));

    // While a call runs only "&Anuluj" and "Zerwij ..." take input.
    m_session->setCancelControls({m_abortButton, m_connectButton});
    // Protocol lines reach the log only while the trace box is checked; status lines below are
    // logged regardless.
    connect(m_session.get(), &FtpSession::protocolLine, this, [this](const QString& line) {
        // Already masked by the session (PASS in any case, typed ones too).
        if (m_traceBox->isChecked())
            addLog(line);
    });
    connect(m_session.get(), &FtpSession::listingLinesSkipped, this, [this](const QString& message) {
        addLog(message);
        // addLog appends at the end, so the last row is the line just added, which is drawn red.
        m_log->item(m_log->count() - 1)->setForeground(Qt::red);
    });
    connect(m_session.get(), &FtpSession::status, this, [this](const QString& text) {
        addLog(text);
        m_statusLabel->setText(text);
    });
    connect(m_session.get(), &FtpSession::disconnected, this, [this] {
        m_statusLabel->setText(QStringLiteral("Wolny...."));
        resetDisconnected();
    });
    // Starts a transfer or listing: shows the abort button and clears any abort request left from
    // before.
    connect(m_session.get(), &FtpSession::workBegin, this, [this](FtpWorkMode, qint64 maximum) {
        m_transferring = true;
        m_abortButton->show();
        m_abortRequested = false;
        m_transferStart.start();
        // With no maximum from the session and no size fetched beforehand, max is 0 and the bar's
        // range becomes 0..0, which QProgressBar shows as busy.
        const qint64 max = maximum > 0 ? maximum : qMax<qint64>(0, m_expectedSize);
        // Keeps the range within int: for 5,000,000,000 bytes the scale is 5,000,000,000 /
        // 2,147,483,647 + 1 = 3, giving a range of 0..1,666,666,666; below INT_MAX the scale is 1.
        m_progressScale = max > INT_MAX ? max / INT_MAX + 1 : 1;
        m_progress->setRange(0, int(max / m_progressScale));
        m_transferSpeed = 0;
    });
    connect(m_session.get(), &FtpSession::work, this, [this](FtpWorkMode mode, qint64 count) {
        // Speed is the average since workBegin in KB/s: 2,048,000 bytes after 4 s gives 2000 / 4 =
        // 500.00; while no time has passed the last speed stays.
        const double seconds = m_transferStart.elapsed() / 1000.0;
        if (seconds > 0)
            m_transferSpeed = count / 1024.0 / seconds;
        m_statusLabel->setText((mode == FtpWorkMode::Read ? QStringLiteral("Szybkość pobierania ") : QStringLiteral("Szybkość wgrywania "))
                               + QLocale().toString(m_transferSpeed, 'f', 2) + QStringLiteral(" KB/s"));
        // The abort request is acted on only when the next progress report arrives, not at the
        // click itself.
        if (m_abortRequested)
            m_session->abortTransfer();
        // Clamped to the maximum, so a transfer longer than the expected size leaves the bar full
        // instead of out of range.
        m_progress->setValue(int(qMin<qint64>(count / m_progressScale, m_progress->maximum())));
        // Cleared after every report, so each click asks for one abort.
        m_abortRequested = false;
    });
    connect(m_session.get(), &FtpSession::workEnd, this, [this](FtpWorkMode) {
        m_abortButton->hide();
        m_statusLabel->setText(QStringLiteral("Zakończone."));
        // Cleared so a later listing, which brings no maximum, does not reuse the last file's size
        // for its bar.
        m_expectedSize = 0;
        m_transferring = false;
        // A listing has no size: its bar ran as "busy"; it stops here.
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_transferSpeed = 0;
    });
}

// Cuts the session's connections to this window first: the session member is destroyed after this
// body, and a signal it sent then would run the handlers above against a window already being torn
// down.
QuickpushWindow::~QuickpushWindow() { m_session->disconnect(this); }

// Text-only tool button owned by the window; its object name is what enableFunctions looks it up
// by.
QToolButton* QuickpushWindow::button(const char* name, const QString& text)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

void QuickpushWindow::buildWindow()
{
    auto edit = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    // Defaults shown until the constructor loads the stored host settings over them.
    m_serverEdit = edit("FtpServerEdit", QStringLiteral("localhost"));
    m_userEdit = edit("UserIDEdit", QStringLiteral("anonymous"));
    m_passwordEdit = edit("PasswordEdit", QStringLiteral("anonim@example.org"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // The same button connects and disconnects; connectOrDisconnect switches its caption.
    m_connectButton = button("Connectbutton", QStringLiteral("Połącz"));
    QToolButton* info = button("SpeedButton2", QStringLiteral("&Informacje"));
    m_traceBox = new QCheckBox(QStringLiteral("Pokazuj status"), this);
    m_traceBox->setObjectName(QStringLiteral("TraceCheckBox"));
    m_traceBox->setChecked(true);
    m_passiveBox = new QCheckBox(QStringLiteral("Używaj trybu pasywnego"), this);
    m_passiveBox->setObjectName(QStringLiteral("UsePassive"));
    m_folderEdit = edit("CurrentDirEdit", QStringLiteral("/"));
    QToolButton* chDir = button("ChDirButton", QStringLiteral("Przej&dź"));
    QToolButton* back = button("BackButton", QStringLiteral("W&stecz"));
    QToolButton* newDir = button("CreateDirButton", QStringLiteral("&Nowy"));

    auto* connection = new QGridLayout;
    connection->addWidget(label(QStringLiteral("Adres Twojego serwera FTP:"), m_serverEdit), 0, 0);
    connection->addWidget(m_serverEdit, 0, 1);
    connection->addWidget(label(QStringLiteral("Nazwa &użytkownika:"), m_userEdit), 1, 0);
    connection->addWidget(m_userEdit, 1, 1);
    connection->addWidget(label(QStringLiteral("&Hasło:"), m_passwordEdit), 2, 0);
    connection->addWidget(m_passwordEdit, 2, 1);
    auto* connectRow = new QHBoxLayout;
    connectRow->addWidget(m_connectButton);
    connectRow->addWidget(info);
    connectRow->addWidget(m_traceBox);
    connectRow->addWidget(m_passiveBox);
    connectRow->addStretch();
    connection->addLayout(connectRow, 3, 0, 1, 2);
    auto* folderBar = new QHBoxLayout;
    folderBar->addWidget(label(QStringLiteral(" Bieżący katalog to:"), m_folderEdit));
    folderBar->addWidget(m_folderEdit, 1);
    folderBar->addWidget(chDir);
    folderBar->addWidget(back);
    folderBar->addWidget(newDir);
    connection->addLayout(folderBar, 4, 0, 1, 2);

    auto* publishPanel = new QWidget(this);
    publishPanel->setObjectName(QStringLiteral("Panel2"));
    auto* publishTitle = new QLabel(QStringLiteral("Publikowanie serwisu WWW:"), publishPanel);
    QFont bold = publishTitle->font();
    bold.setBold(true);
    publishTitle->setFont(bold);
    // Publish target box; it follows every change of the folder box through the textChanged
    // connection below.
    m_publishTargetEdit = edit("Edit1", QStringLiteral("/"));
    QToolButton* publish = button("SpeedButton1", QStringLiteral("&Publikuj serwis"));
    auto* publishLayout = new QVBoxLayout(publishPanel);
    publishLayout->addWidget(publishTitle);
    publishLayout->addWidget(label(QStringLiteral("Katalog do którego mam wgrać:"), m_publishTargetEdit));
    publishLayout->addWidget(m_publishTargetEdit);
    publishLayout->addWidget(publish);
    publishLayout->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(connection, 1);
    top->addWidget(publishPanel);

    m_listing = new QListWidget(this);
    m_listing->setObjectName(QStringLiteral("DirectoryListBox"));
    // The list's own actions, added below, form its right-click menu.
    m_listing->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto menuAction = [this](const char* name, const QString& text) {
        auto* a = new QAction(text, m_listing);
        a->setObjectName(QLatin1String(name));
        m_listing->addAction(a);
        return a;
    };
    QAction* menuDownload = menuAction("Pobierz1", QStringLiteral("&Pobierz"));
    QAction* menuUpload = menuAction("Wgraj1", QStringLiteral("&Wgraj"));
    QAction* menuDelete = menuAction("Usun1", QStringLiteral("&Usuń"));
    auto* separator = new QAction(m_listing);
    separator->setSeparator(true);
    m_listing->addAction(separator);
    QAction* menuBack = menuAction("Wstecz1", QStringLiteral("&Wstecz"));

    auto* commandPanel = new QWidget(this);
    commandPanel->setObjectName(QStringLiteral("CommandPanel"));
    m_downloadButton = button("DownloadButton", QStringLiteral("&Pobierz"));
    QToolButton* upload = button("UploadButton", QStringLiteral("&Wgraj"));
    QToolButton* uploadDir = button("SpeedButton3", QStringLiteral("&Wgraj folder"));
    QToolButton* del = button("DeleteButton", QStringLiteral("&Usuń"));
    // Shown by workBegin and hidden by workEnd and resetDisconnected.
    m_abortButton = button("AborTbutton", QStringLiteral("&Anuluj"));
    m_abortButton->hide();
    auto* commands = new QHBoxLayout(commandPanel);
    commands->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {m_downloadButton, upload, uploadDir, del, m_abortButton})
        commands->addWidget(b);
    commands->addStretch();

    auto* rawPanel = new QWidget(this);
    rawPanel->setObjectName(QStringLiteral("Panel4"));
    m_commandEdit = edit("Edit971", {});
    QToolButton* run = button("SpeedButton5", QStringLiteral("&Wykonaj"));
    auto* raw = new QHBoxLayout(rawPanel);
    raw->setContentsMargins(0, 0, 0, 0);
    raw->addWidget(m_commandEdit, 1);
    raw->addWidget(run);

    m_log = new QListWidget(this);
    m_log->setObjectName(QStringLiteral("DebugListBox"));
    // All log rows have one height, which keeps a long log quick to lay out.
    m_log->setUniformItemSizes(true);

    auto* upper = new QWidget(this);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->addLayout(top);
    upperLayout->addWidget(m_listing, 1);
    upperLayout->addWidget(commandPanel);
    upperLayout->addWidget(rawPanel);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(upper);
    m_splitter->addWidget(m_log);
    // The listing part gets three quarters of the splitter's height, the log one quarter.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setFixedWidth(200);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setMinimumWidth(150);
    m_fileLabel = new QLabel(this);
    m_fileLabel->setMinimumWidth(50);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_progress);
    statusBar()->addWidget(m_statusLabel);
    statusBar()->addWidget(m_fileLabel, 1);
    resize(900, 700);

    connectGuarded(m_connectButton, &QToolButton::clicked, this, [this](bool) { connectOrDisconnect(); });
    connectGuarded(info, &QToolButton::clicked, this, [this](bool) { showInfo(); });
    connect(m_traceBox, &QCheckBox::toggled, this, &QuickpushWindow::setTrace);
    // Applied at once and applied again from the box at each connect.
    connect(m_passiveBox, &QCheckBox::toggled, this, [this](bool on) { m_session->setPassive(on); });
    // Every change of the folder box, including one made by changeRemoteDir after PWD, overwrites
    // the publish target, so a target typed there is replaced by the next folder change.
    connect(m_folderEdit, &QLineEdit::textChanged, m_publishTargetEdit, &QLineEdit::setText);
    connectGuarded(chDir, &QToolButton::clicked, this, [this](bool) { goToTypedFolder(); });
    connectGuarded(back, &QToolButton::clicked, this, [this](bool) { goBack(); });
    connectGuarded(newDir, &QToolButton::clicked, this, [this](bool) { makeFolder(); });
    connectGuarded(publish, &QToolButton::clicked, this, [this](bool) { publishSite(); });
    // The selection, not the current row: a press makes a row current before it selects it.
    connect(m_listing, &QListWidget::itemSelectionChanged, this, [this] { updateDownloadCaption(); });
    connectGuarded(m_listing, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { openSelected(); });
    connectGuarded(m_downloadButton, &QToolButton::clicked, this, [this](bool) { openSelected(); });
    connectGuarded(menuDownload, &QAction::triggered, this, [this](bool) { openSelected(); });
    connectGuarded(upload, &QToolButton::clicked, this, [this](bool) { uploadFile(); });
    connectGuarded(menuUpload, &QAction::triggered, this, [this](bool) { uploadFile(); });
    connectGuarded(del, &QToolButton::clicked, this, [this](bool) { deleteSelected(); });
    connectGuarded(menuDelete, &QAction::triggered, this, [this](bool) { deleteSelected(); });
    connectGuarded(menuBack, &QAction::triggered, this, [this](bool) { goBack(); });
    connectGuarded(uploadDir, &QToolButton::clicked, this, [this](bool) { uploadFolder(); });
    // A plain connection: it only sets the flag that the work handler reads while a transfer runs.
    connect(m_abortButton, &QToolButton::clicked, this, [this] { abortTransfer(); });
    connectGuarded(run, &QToolButton::clicked, this, [this](bool) { sendCommand(); });
    // Enter in the command box sends the line just as the button does.
    connectGuarded(m_commandEdit, &QLineEdit::returnPressed, this, [this] { sendCommand(); });
}

void QuickpushWindow::addLog(const QString& line)
{
    m_log->addItem(line);
    // The new line becomes the current row; listingLinesSkipped relies on it being the last item.
    m_log->setCurrentRow(m_log->count() - 1);
}

// The log's texts in order, top to bottom.
QStringList QuickpushWindow::logLines() const
{
    QStringList out;
    for (int i = 0; i < m_log->count(); ++i)
        out << m_log->item(i)->text();
    return out;
}

// The listing's decoded texts, not the raw bytes kept under RawLineRole.
QStringList QuickpushWindow::listingLines() const
{
    QStringList out;
    for (int i = 0; i < m_listing->count(); ++i)
        out << m_listing->item(i)->text();
    return out;
}

// Each name is looked up as a widget first, then as an action; findChild searches all descendants,
// so the menu actions owned by the listing are found too.
void QuickpushWindow::enableFunctions(bool enabled)
{
    for (const QString& name : functionControls()) {
        if (auto* w = findChild<QWidget*>(name))
            w->setEnabled(enabled);
        else if (auto* a = findChild<QAction*>(name))
            a->setEnabled(enabled);
    }
}

// Reopens a log pane squeezed below 10 pixels at a 3:1 split: a total of 800 becomes 600 and 200.
void QuickpushWindow::setTrace(bool on)
{
    m_log->setVisible(on);
    if (on) {
        QList<int> sizes = m_splitter->sizes();
        if (sizes.size() == 2 && sizes[1] < 10) {
            const int total = sizes[0] + sizes[1];
            m_splitter->setSizes({total * 3 / 4, total / 4});
        }
    }
}

// Calls nest, as changeRemoteDir runs inside other commands; the inner call sets the controls when
// it returns and the outer one sets them again at its end.
void QuickpushWindow::runCommand(const std::function<void()>& command)
{
    enableFunctions(false);
    try {
        command();
    } catch (const FtpError&) {
        // Controls come back only if the connection survived the failed call.
        enableFunctions(m_session->connected());
        // "Zerwij ..." ended the call: the user knows, no error box.
        if (m_droppedByUser) {
            // Reset so the next failure is reported normally.
            m_droppedByUser = false;
            addLog(QStringLiteral("Przerwano na życzenie użytkownika."));
            return;
        }
        // Any other FtpError goes on to the caller, with the controls already restored.
        throw;
    }
    enableFunctions(m_session->connected());
}

// Setting the folder box to "/" also sets the publish target to "/" through the textChanged
// connection.
void QuickpushWindow::resetDisconnected()
{
    m_folderEdit->setText(QStringLiteral("/"));
    m_listing->clear();
    enableFunctions(false);
    m_connectButton->setText(QStringLiteral("Połącz"));
    m_abortButton->hide();
    m_transferring = false;
    m_progress->setValue(0);
}

void QuickpushWindow::connectOrDisconnect()
{
    // Disabled for the whole handler and enabled again by Enable's destructor on every way out,
    // exceptions included.
    m_connectButton->setEnabled(false);
    struct Enable {
        QToolButton* b;
        ~Enable() { b->setEnabled(true); }
    } enableAgain {m_connectButton};

    if (m_session->connected()) {
        // From inside a running call it ends with FtpNotConnected: ABOR for a
        // transfer and QUIT go out first, without waiting for the answers.
        if (m_session->busy())
            m_droppedByUser = true;
        // Marks a running call as ended by the user first, so runCommand logs it instead of
        // raising an error.
        m_session->quit();
        resetDisconnected();
        return;
    }
    m_session->setPassive(m_passiveBox->isChecked());
    m_session->connectToHost(m_serverEdit->text(), m_settings.port);
    try {
        m_session->login(m_userEdit->text(), m_passwordEdit->text());
    } catch (const FtpError&) {
        // A failed login closes the connection, so the next click connects again instead of
        // disconnecting.
        m_session->disconnectFromHost();
        throw;
    }
    m_connectButton->setText(QStringLiteral("Zerwij ..."));
    // Logged in: "Zerwij ..." can end the first listing, which may never end.
    m_connectButton->setEnabled(true);
    // The folder box's folder; when it cannot be entered the connection
    // stays and nothing is saved.
    changeRemoteDir(m_folderEdit->text());
    // A drop during the first listing is swallowed by runCommand and leaves the session
    // unconnected, so nothing is enabled or saved then.
    if (!m_session->connected())
        return;
    enableFunctions(true);
    QString error;
    // Saved only after the first folder was entered and listed.
    if (!m_hosts->save(m_serverEdit->text(), m_userEdit->text(), m_passwordEdit->text(), &error))
        ErrorBox::show(error);
}

// CWD, ASCII type for the listing, then PWD fills the folder box with the server's own path; if
// CWD fails, the box and the listing keep what they showed.
void QuickpushWindow::changeRemoteDir(const QString& folder)
{
    runCommand([&] {
        m_session->cwd(folder);
        m_session->setTransferType(FtpTransferType::Ascii);
        m_folderEdit->setText(m_session->pwd());
        m_listing->clear();
        // Each row keeps its raw bytes next to the decoded text for selectedEntry.
        for (const QByteArray& raw : m_session->listRaw()) {
            auto* item = new QListWidgetItem(m_session->decode(raw), m_listing);
            item->setData(RawLineRole, raw);
        }
    });
}

// The current row counts only while it is also selected and not empty; the outputs are left
// untouched when false is returned.
bool QuickpushWindow::selectedEntry(QByteArray* rawName, QString* name, bool* folder) const
{
    const QListWidgetItem* item = m_listing->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return false;
    const auto decode = [this](const QByteArray& b) { return m_session->decode(b); };
    // Rows are parsed from their raw bytes first, so the name keeps the server's exact bytes.
    if (const auto entry = ParseListingBytes(item->data(RawLineRole).toByteArray(), decode)) {
        *rawName = entry->rawName;
        *name = entry->name;
        *folder = entry->isFolder();
        return true;
    }
    // Fallback for rows the byte parser rejects: the name is taken from the decoded text and
    // encoded again.
    const ListLineName n = NameFromListLine(item->text());
    if (n.name.isEmpty())
        return false;
    *rawName = m_session->encode(n.name);
    *name = n.name;
    *folder = n.isFolder;
    return true;
}

// The caption changes only when a usable entry is selected; otherwise it keeps its last text.
void QuickpushWindow::updateDownloadCaption()
{
    QByteArray raw;
    QString name;
    bool folder = false;
    if (m_session->connected() && selectedEntry(&raw, &name, &folder))
        m_downloadButton->setText(folder ? QStringLiteral("Wejdź") : QStringLiteral("Pobierz"));
}

// Folders are entered and files downloaded; both go by the raw name.
void QuickpushWindow::openSelected()
{
    QByteArray raw;
    QString name;
    bool folder = false;
    if (!m_session->connected() || !selectedEntry(&raw, &name, &folder))
        return;
    if (folder) {
        runCommand([&] {
            m_session->cwd(FtpName(raw));
            // Relisting by PWD shows the server's full path in the folder box, not the entered
            // name.
            changeRemoteDir(m_session->pwd());
        });
        return;
    }
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Pobierz plik:");
    q.filter = QStringLiteral("Wszystkie pliki (*.*)");
    // The entry's name is proposed only when SafeName accepts it; otherwise the name field starts
    // empty.
    q.fileName = SafeName(name) ? name : QString();
    const auto answer = Prompt::instance().saveFile(this, q);
    if (!answer)
        return;
    runCommand([&] {
        m_session->setTransferType(FtpTransferType::Binary);
        // Fetched for the progress bar; a negative size is passed to retrieve as 0.
        m_expectedSize = m_session->size(FtpName(raw));
        // The chosen file is replaced only once the new one has arrived whole.
        std::exception_ptr failed;
        QString error;
        // A transfer failure is caught inside the writer and reported by returning false, so
        // writeInPieces leaves the chosen file in place; it is rethrown once writeInPieces has
        // returned.
        const bool written = TextFile::writeInPieces(
            answer->path(),
            [&](const TextFile::PieceWriter& write) {
                PieceDevice file(write);
                try {
                    m_session->retrieve(FtpName(raw), file, qMax<qint64>(0, m_expectedSize));
                } catch (...) {
                    failed = std::current_exception();
                    return false;
                }
                return true;
            },
            &error);
        // A write failure with a message is raised ahead of a transfer failure.
        if (!written && !error.isEmpty()) {
            m_statusLabel->setText(QStringLiteral("Nie zapisano pliku."));
            throw FtpError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(answer->path(), error));
        }
        if (failed)
            std::rethrow_exception(failed);
    });
}

// Stores the chosen file under its local name in the server's current folder, then relists that
// folder.
void QuickpushWindow::uploadFile()
{
    if (!m_session->connected())
        return;
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Wgraj plik (wybierz który:)");
    q.filter = QStringLiteral("Wszystkie pliki (*.*)");
    const auto path = Prompt::instance().openFile(this, q);
    if (!path)
        return;
    runCommand([&] {
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw FtpError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(*path, file.errorString()));
        m_session->setTransferType(FtpTransferType::Binary);
        m_session->store(QFileInfo(*path).fileName(), file);
        changeRemoteDir(m_session->pwd());
    });
}

// RMD for a folder, DELE for a file, by the raw name, then the folder is listed again.
void QuickpushWindow::deleteSelected()
{
    QByteArray raw;
    QString name;
    bool folder = false;
    if (!m_session->connected() || !selectedEntry(&raw, &name, &folder))
        return;
    runCommand([&] {
        if (folder)
            m_session->rmd(FtpName(raw));
        else
            m_session->dele(FtpName(raw));
        changeRemoteDir(m_session->pwd());
    });
}

void QuickpushWindow::goBack()
{
    // ".." is relative to the server's current folder, so this goes one level up from there.
    if (m_session->connected())
        changeRemoteDir(QStringLiteral(".."));
}

void QuickpushWindow::goToTypedFolder() { changeRemoteDir(m_folderEdit->text()); }

// Cancelling or giving an empty name still relists the folder named in the folder box.
void QuickpushWindow::makeFolder()
{
    const auto name = Prompt::instance().inputText(this, QStringLiteral("Make new directory"), QStringLiteral("Name"));
    runCommand([&] {
        if (name && !name->isEmpty())
            m_session->mkd(*name);
        changeRemoteDir(m_folderEdit->text());
    });
}

void QuickpushWindow::sendCommand()
{
    QString line = m_commandEdit->text();
    // Cut at the first CR, LF or NUL, so the typed text sends a single command line: "NOOP\r\nDELE
    // x" becomes "NOOP".
    const qsizetype cut = line.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]")));
    if (cut >= 0)
        line.truncate(cut);
    // Not run through runCommand, so the controls stay enabled during this call.
    m_session->command(line);
    m_commandEdit->clear();
}

// Only sets the flag; the work handler asks the session to abort at the next progress report.
void QuickpushWindow::abortTransfer() { m_abortRequested = true; }

// Uploads every file under localRoot into the same relative folders under target, making remote
// folders as needed.
void QuickpushWindow::uploadTree(const QString& localRoot, const QString& target, const QString& doneMessage)
{
    QStringList files;
    collectFiles(localRoot, files);
    if (files.isEmpty()) {
        Prompt::instance().warning(this, QString::fromUtf8(kQuickpushTitle),
                                   QStringLiteral("Folder %1 nie zawiera plików; nic nie wgrano.").arg(QDir::toNativeSeparators(localRoot)));
        return;
    }
    const QString root = QDir::cleanPath(localRoot);
    // base is target without a trailing slash, and empty for "/": "/www/" becomes "/www", so the
    // joins below never give "//".
    const QString base = target == QLatin1String("/") ? QString() : (target.endsWith(u'/') ? target.chopped(1) : target);
    QStringList failed;
    int stored = 0;
    bool finished = false;
    runCommand([&] {
        // One path maker per upload, so the folders it remembers as entered or made last for this
        // tree only.
        RemotePathMaker folders(*m_session);
        for (const QString& path : std::as_const(files)) {
            const QFileInfo fi(path);
            const QString relative = QDir(root).relativeFilePath(fi.absolutePath());
            // A file in the root goes to base (or "/"); "img/a.png" under the root goes to
            // "/www/img" with base "/www", or "/img" with target "/".
            const QString remoteDir = relative == QLatin1String(".") ? (base.isEmpty() ? QStringLiteral("/") : base) : base + u'/' + relative;
            // A folder that cannot be entered ends the command.
            if (!folders.enter(remoteDir))
                throw FtpError(QStringLiteral("Nie można wejść do folderu %1: %2").arg(remoteDir, folders.lastError()));
            m_fileLabel->setText(QStringLiteral("Wgrywam plik: \"") + fi.fileName() + u'"');
            try {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    throw FtpError(file.errorString());
                m_session->setTransferType(FtpTransferType::Binary);
                m_session->store(fi.fileName(), file);
                ++stored;
            } catch (const FtpNotConnected&) {
                throw;
            } catch (const FtpError& e) {
                // Each failure reads like "/www/img/a.png: reason".
                failed << (remoteDir.endsWith(u'/') ? remoteDir : remoteDir + u'/') + fi.fileName() + QStringLiteral(": ") + e.message();
            }
        }
        // Brings the server back to the target folder after the last file.
        m_session->cwd(target.isEmpty() ? QStringLiteral("/") : target);
        finished = true;
    });
    // A refused folder or another rethrown error leaves uploadTree before this point, so an
    // unfinished run here was ended by the user.
    if (!finished)
        return; // "Zerwij ..." ended it
    // Success needs at least one file stored and none failed.
    if (failed.isEmpty() && stored > 0) {
        Prompt::instance().info(this, QString::fromUtf8(kQuickpushTitle), doneMessage);
        return;
    }
    // Only the first 10 failures are logged; the warning counts all of them.
    for (const QString& f : failed.mid(0, 10))
        addLog(QStringLiteral("Nie wgrano: ") + f);
    Prompt::instance().warning(this, QString::fromUtf8(kQuickpushTitle),
                               QStringLiteral("Wgrywanie zakończone z błędami: %1. Pliki, których nie wgrano, wymienia dziennik.")
                                   .arg(failed.size()));
}

// Reads the site folder from the chosen project file's [prj] path key and uploads it to the
// publish target.
void QuickpushWindow::publishSite()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Wgraj serwis WWW z programu Kestrune:");
    q.filter = QStringLiteral("Serwisy WWW (*ini)");
    // The dialog opens in the data folder's "projekty" folder.
    q.folder = DataPaths::data(QStringLiteral("projekty"));
    const auto chosen = Prompt::instance().openFile(this, q);
    if (!chosen || chosen->isEmpty())
        return;
    const QString folder = IniFile(*chosen).readString(QStringLiteral("prj"), QStringLiteral("path"));
    // Only the site's own folder goes up: an empty or relative path would
    // name whatever folder the program happens to run in.
    if (folder.trimmed().isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) {
        Prompt::instance().warning(this, QString::fromUtf8(kQuickpushTitle),
                                   folder.trimmed().isEmpty()
                                       ? QStringLiteral("Plik serwisu %1 nie podaje folderu serwisu; nic nie wgrano.").arg(QDir::toNativeSeparators(*chosen))
                                       : QStringLiteral("Nie ma folderu serwisu %1; nic nie wgrano.").arg(folder));
        return;
    }
    uploadTree(folder, m_publishTargetEdit->text(), QStringLiteral("Serwis został umieszczony poprawnie na serwerze FTP."));
}

// The target is the folder box's text, which may differ from the server's current folder if it was
// edited by hand.
void QuickpushWindow::uploadFolder()
{
    const auto folder = Prompt::instance().folder(this, QStringLiteral("Wybierz katalog"), {});
    if (!folder)
        return;
    uploadTree(*folder, m_folderEdit->text(), QStringLiteral("Folder został umieszczony poprawnie na serwerze FTP."));
}

// Shows a fixed information box with one OK button.
void QuickpushWindow::showInfo()
{
    Prompt::instance().message(this, QStringLiteral("Info:"),
                               QStringLiteral("sitepush 1.0 – prosty klient FTP z serii programów Tervion Software.\n"
                                              "Zespół Tervion Software: projekt, program i pomoc.\n"
                                              "Program jest rozpowszechniany bezpłatnie, bez żadnej gwarancji."),
                               QMessageBox::Ok, Prompt::Icon::Information);
}
