/*
 * Builds and runs the program's main window: a queue panel, a remote listing, a local folder and
 * file panel and a markup log, with one FtpSession doing all server work. The constructor makes
 * the store and secret box, builds the widgets, then FormCreate opens the connection book, which
 * the connections dialog made next holds by reference. Connecting runs Po2Click, then the
 * connections dialog, my_connect, ChangeDirPath and RefreshRemoteList, while SetConnectedState
 * switches the connectedOnly controls on each connect, disconnect or session drop. Transfers call
 * ShowProgress, which disables the window until CloseProgress, the cancel button or the progress
 * window closing. Placement is restored on the first show and written back on close.
 */
#include "ftp/sitepush/ftp1.h"

#include "ftp/common/connectionbook.h"
#include "ftp/common/ftplisting.h"
#include "ftp/common/ftplog.h"
#include "ftp/sitepush/ab.h"
#include "ftp/sitepush/add_connection.h"
#include "ftp/sitepush/conn_form.h"
#include "ftp/sitepush/markuplogview.h"
#include "ftp/sitepush/op.h"
#include "platform/core/busy.h"
#include "platform/core/datapaths.h"
#include "platform/core/registrystore.h"
#include "platform/core/secretbox.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPlacementKey = QStringLiteral("Software\\Tervion Software\\sitepush");
// Passed to both saveState and restoreState; Qt's restoreState rejects a stored layout saved under
// a different number, so raising it discards old layouts.
constexpr int kLayoutVersion = 1;
// Role under which each remote row keeps its image code in column 0, next to the icon made from
// that code.
constexpr int ImageRole = Qt::UserRole + 1;

// Joins host and port for log lines, escaping only the host for the log markup; host srv and port
// 21 give srv:21.
QString hostPort(const QString& host, int port)
{
    return LogMarkup::escape(host) + QLatin1Char(':') + QString::number(port);
}

// Codes 0, 1 and 5 get the folder, to-parent and computer icons; any other code falls through to
// the file icon.
QIcon remoteImage(const QStyle* style, int image)
{
    switch (image) {
    case 0:
        return style->standardIcon(QStyle::SP_DirIcon);
    case 1:
        return style->standardIcon(QStyle::SP_FileDialogToParent);
    case 5:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

// SetConnectedState finds these by objectName, trying a widget first and then an action; a name
// matching neither is skipped silently, so renaming a control's objectName takes it out of the
// connected-only switching.
const QStringList& Tfrm_mainfrm::connectedOnly()
{
    static const QStringList names {
        QStringLiteral("SpeedButton14"),
        QStringLiteral("Roz1"),
        QStringLiteral("ftp_list"),
        QStringLiteral("JvArrowButton1"),
        QStringLiteral("SpeedButton2"),
        QStringLiteral("SpeedButton4"),
        QStringLiteral("SpeedButton5"),
        QStringLiteral("SpeedButton1"),
        QStringLiteral("SpeedButton3"),
        QStringLiteral("SpeedButton7"),
        QStringLiteral("SpeedButton8"),
        QStringLiteral("SpeedButton12"),
        QStringLiteral("SpeedButton9"),
        QStringLiteral("SpeedButton6"),
        QStringLiteral("SpeedButton10"),
        QStringLiteral("SpeedButton11"),
        QStringLiteral("command"),
    };
    // The static list is built on first call and the returned reference stays valid for the
    // program's life.
    return names;
}

Tfrm_mainfrm::Tfrm_mainfrm(const SitepushSettings& settings, QWidget* parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_store(std::make_unique<RegistryStore>(QStringLiteral("sitepush"), settings.registryPath))
    , m_secrets(std::make_unique<SecretBox>(QStringLiteral("sitepush"), settings.keyPath))
    , m_session(std::make_unique<FtpSession>())
{
    setObjectName(QStringLiteral("frm_mainfrm"));
    setWindowTitle(QString::fromUtf8(kSitepushTitle));
    m_session->setTimeouts(settings.timeouts);
    // buildWindow must run before FormCreate, because FormCreate calls SetConnectedState, which
    // touches Po2 and ftp_list.
    buildWindow();
    FormCreate();

    // The program block's order of creation.
    m_addConnection = std::make_unique<Taddconnection>(this);
    // Dereferences ConnectionsIni, which exists only once FormCreate has run, and takes the
    // Taddconnection made just above.
    m_connections = std::make_unique<Tconnections>(*ConnectionsIni, *m_addConnection, this);
    // Made without a parent, so it is a separate top-level window that closeEvent closes by hand.
    m_progres = std::make_unique<Tprogres>();
    m_about = std::make_unique<Tabout>(
        m_store->readString(kPlacementKey, QStringLiteral("MakerUrl"), QStringLiteral("https://www.tervion.example/")), this);

    // Only "&Anuluj" and the toolbar's "Rozłącz" take input while a call runs.
    QList<QObject*> cancel;
    cancel << m_progres->Button1;
    // The Rozłącz toolbar button is added to the cancel list only when the toolbar has a widget
    // for that action.
    if (QWidget* w = findChild<QToolBar*>(QStringLiteral("ToolBar1"))->widgetForAction(SpeedButton14))
        cancel << w;
    m_session->setCancelControls(cancel);
    // Cancel in the progress window runs ProgressButton1Click, which drops the connection.
    connectGuarded(m_progres.get(), &Tprogres::cancelRequested, this, [this] { ProgressButton1Click(); });
    // However the progress window closes, the main window that ShowProgress disabled is enabled
    // again.
    connect(m_progres.get(), &Tprogres::closed, this, [this] { setEnabled(true); });
    // Any drop of the session, a cancel included, puts the controls back to the not-connected
    // state and empties the remote list.
    connect(m_session.get(), &FtpSession::disconnected, this, [this] { SetConnectedState(false); });
    connect(m_session.get(), &FtpSession::work, this, &Tfrm_mainfrm::nmFTP1Work);
    // The work mode is ignored here; only the overall bar is moved.
    connect(m_session.get(), &FtpSession::workEnd, this, [this](FtpWorkMode) { nmFTP1WorkEnd(); });
}

Tfrm_mainfrm::~Tfrm_mainfrm()
{
    // Cuts every connection from the session's signals to this window, so signals the session
    // emits while it is destroyed after this body reach no slot here.
    m_session->disconnect(this);
}

// The objectName is what findChild and connectedOnly rely on; empty text makes an icon-only
// button.
QToolButton* Tfrm_mainfrm::button(const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return b;
}

void Tfrm_mainfrm::buildWindow()
{
    QStyle* st = style();

    auto action = [this](const char* name, const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        auto* a = new QAction(style()->standardIcon(icon), text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        return a;
    };
    SpeedButton13 = action("SpeedButton13", QStringLiteral("Połączenia"), QStringLiteral("Połączenia"), QStyle::SP_DriveNetIcon);
    SpeedButton14 = action("SpeedButton14", QStringLiteral("Rozłącz"), QStringLiteral("Rozłącz"), QStyle::SP_BrowserStop);
    SpeedButton15 = action("SpeedButton15", QStringLiteral("Informacje"), QStringLiteral("Informacje"),
                           QStyle::SP_MessageBoxInformation);
    auto* toolbar = addToolBar(QStringLiteral("Narzędzia"));
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setMovable(false);
    toolbar->addAction(SpeedButton13);
    toolbar->addAction(SpeedButton14);
    toolbar->addAction(SpeedButton15);
    // Each toolbar button gets the action's name plus "Button", so a widget lookup of
    // "SpeedButton14" fails and SetConnectedState switches the action instead, which switches its
    // button along with it.
    for (QAction* a : {SpeedButton13, SpeedButton14, SpeedButton15})
        toolbar->widgetForAction(a)->setObjectName(a->objectName() + QStringLiteral("Button"));

    QMenu* ftpMenu = menuBar()->addMenu(QStringLiteral("&FTP"));
    Po2 = ftpMenu->addAction(QStringLiteral("&Połączenia ...."));
    Po2->setObjectName(QStringLiteral("Po2"));
    ftpMenu->addSeparator();
    Roz1 = ftpMenu->addAction(QStringLiteral("&Rozłącz"));
    Roz1->setObjectName(QStringLiteral("Roz1"));
    Roz1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    QMenu* infoMenu = menuBar()->addMenu(QStringLiteral("&Informacje"));
    QAction* about = infoMenu->addAction(QStringLiteral("O programie"));
    about->setObjectName(QStringLiteral("Oprogramie1"));
    about->setShortcut(QKeySequence(Qt::Key_F1));

    // Toolbar and menu entries share one handler each; the checked flag is dropped.
    for (QAction* a : {SpeedButton13, Po2})
        connectGuarded(a, &QAction::triggered, this, [this](bool) { Po2Click(); });
    for (QAction* a : {SpeedButton14, Roz1})
        connectGuarded(a, &QAction::triggered, this, [this](bool) { Roz1Click(); });
    for (QAction* a : {SpeedButton15, about})
        connectGuarded(a, &QAction::triggered, this, [this](bool) { SpeedButton15Click(); });

    // The queue.
    kolejka = new QTreeWidget(this);
    kolejka->setObjectName(QStringLiteral("kolejka"));
    kolejka->setToolTip(QStringLiteral("Kolejka akcji FTP"));
    kolejka->setHeaderLabels({QStringLiteral("Źródło"), QStringLiteral("Cel")});
    kolejka->setColumnWidth(0, 200);
    kolejka->setRootIsDecorated(false);
    kolejka->setAllColumnsShowFocus(true);
    auto* queueButtons = new QVBoxLayout;
    const struct {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
    } queueRows[] = {
        {"SpeedButton9", "Wykonaj", QStyle::SP_MediaPlay},
        {"SpeedButton6", "Usuń z kolejki", QStyle::SP_TrashIcon},
        {"SpeedButton10", "Otwórz kolejkę", QStyle::SP_DialogOpenButton},
        {"SpeedButton11", "Zapisz kolejkę", QStyle::SP_DialogSaveButton},
    };
    for (const auto& r : queueRows) {
        // Queue buttons are icon-only because the text is empty; the hint is read as UTF-8 because
        // it holds Polish letters.
        QToolButton* b = button(r.name, {}, QString::fromUtf8(r.hint));
        b->setIcon(st->standardIcon(r.icon));
        queueButtons->addWidget(b);
    }
    queueButtons->addStretch();
    auto* queuePanel = new QHBoxLayout;
    queuePanel->addWidget(kolejka, 1);
    queuePanel->addLayout(queueButtons);

    // The remote side.
    ftp_list = new QTreeWidget(this);
    ftp_list->setObjectName(QStringLiteral("ftp_list"));
    ftp_list->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Data"), QStringLiteral("Prawa"),
                               QStringLiteral("Rozmiar")});
    ftp_list->setColumnWidth(2, 80);
    ftp_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ftp_list->setRootIsDecorated(false);
    ftp_list->setAllColumnsShowFocus(true);
    ftp_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    ftp_list->setMouseTracking(true);

    auto* download = button("JvArrowButton1", QStringLiteral("&Pobierz"), {});
    download->setPopupMode(QToolButton::MenuButtonPopup);
    download->setIcon(st->standardIcon(QStyle::SP_ArrowDown));
    auto* downloadMenu = new QMenu(download);
    downloadMenu->addAction(QStringLiteral("&Pobierz bez wstępnego listowania"))
        ->setObjectName(QStringLiteral("Pobierzbezlwstpnegolistowania1"));
    downloadMenu->addAction(QStringLiteral("Z&badaj rozmiar katalogu przed pobieraniem (wolno)"))
        ->setObjectName(QStringLiteral("Zbadajrozmiarkataloguprzedpobieraniemwolno1"));
    downloadMenu->addSeparator();
    downloadMenu->addAction(QStringLiteral("&+ pobieranie wskazanego do kolejki"))
        ->setObjectName(QStringLiteral("pobieraniewskazanegodokolejki1"));
    download->setMenu(downloadMenu);
    auto* bottomBar = new QHBoxLayout;
    bottomBar->addWidget(download);
    bottomBar->addWidget(button("SpeedButton2", QStringLiteral("&Usuń"), {}));
    bottomBar->addWidget(button("SpeedButton4", QStringLiteral("&Nowy folder"), {}));
    bottomBar->addWidget(button("SpeedButton5", QStringLiteral("&Uprawnienia"), {}));
    bottomBar->addStretch();

    command = new QLineEdit(this);
    command->setObjectName(QStringLiteral("command"));
    command->setToolTip(QStringLiteral("ENTER wykonuje wpisane polecenie"));
    auto* commandLabel = new QLabel(QStringLiteral("&Polecenie:"), this);
    commandLabel->setBuddy(command);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(commandLabel);
    commandRow->addWidget(command, 1);

    auto* remote = new QWidget(this);
    auto* remoteLayout = new QVBoxLayout(remote);
    remoteLayout->setContentsMargins(0, 0, 0, 0);
    remoteLayout->addWidget(ftp_list, 1);
    remoteLayout->addLayout(bottomBar);
    remoteLayout->addLayout(commandRow);

    // The local side.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Serwisy stworzone w programie Kestrune"));
    auto* publish = button("SpeedButton12", QStringLiteral("&Publikuj"),
                           QStringLiteral("Publikuje otwart serwis do wybranego folderu zdalnego"));
    auto* publishRow = new QHBoxLayout;
    publishRow->addWidget(publish);
    publishRow->addWidget(ComboBox1, 1);

    m_dirModel = new QFileSystemModel(this);
    // Only folders and drives here; files are listed by the separate m_fileModel.
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirModel->setRootPath(QDir::rootPath());
    local_dirs = new QTreeView(this);
    local_dirs->setObjectName(QStringLiteral("local_dirs"));
    local_dirs->setModel(m_dirModel);
    // Hides every column after the name, so only folder names show.
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        local_dirs->hideColumn(c);
    local_dirs->setHeaderHidden(true);

    m_fileModel = new QFileSystemModel(this);
    // Lists files only, hidden and system ones included.
    m_fileModel->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    local_list = new QListView(this);
    local_list->setObjectName(QStringLiteral("local_list"));
    local_list->setViewMode(QListView::IconMode);
    local_list->setResizeMode(QListView::Adjust);
    // The file list shows nothing until a folder is selected.
    connect(local_dirs->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const QString folder = SelectedPath();
        // Without a selected folder the list has no model, so files of an earlier folder do not
        // linger; setRootPath returns the index used as the view's root.
        local_list->setModel(folder.isEmpty() ? nullptr : m_fileModel);
        if (!folder.isEmpty())
            local_list->setRootIndex(m_fileModel->setRootPath(folder));
    });

    auto* folderButtons = new QHBoxLayout;
    QToolButton* uploadFolder = button("SpeedButton1", QStringLiteral("&Wgraj"), QStringLiteral("Wgraj wybrany folder"));
    uploadFolder->setIcon(st->standardIcon(QStyle::SP_ArrowUp));
    QToolButton* queueFolder = button("SpeedButton7", {}, QStringLiteral("Wgrywanie folderu dodaj do kolejki"));
    queueFolder->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
    folderButtons->addWidget(uploadFolder);
    folderButtons->addWidget(queueFolder);
    folderButtons->addStretch();
    auto* fileButtons = new QHBoxLayout;
    QToolButton* uploadFile = button("SpeedButton3", QStringLiteral("&Wgraj"), QStringLiteral("Wgraj zaznaczony plik"));
    uploadFile->setIcon(st->standardIcon(QStyle::SP_ArrowUp));
    QToolButton* queueFile = button("SpeedButton8", {}, QStringLiteral("Wgrywanie pliku dodaj do kolejki"));
    queueFile->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
    fileButtons->addWidget(uploadFile);
    fileButtons->addWidget(queueFile);
    fileButtons->addStretch();

    // Tab follows the panel from top to bottom.
    const QList<QWidget*> localOrder {publish, ComboBox1, local_dirs, uploadFolder, queueFolder, uploadFile, queueFile, local_list};
    // Chains neighbours: i = 1 links publish to ComboBox1, and the last step, i = 7, links
    // queueFile to local_list.
    for (qsizetype i = 1; i < localOrder.size(); ++i)
        QWidget::setTabOrder(localOrder[i - 1], localOrder[i]);

    auto* local = new QWidget(this);
    auto* localLayout = new QVBoxLayout(local);
    localLayout->setContentsMargins(0, 0, 0, 0);
    localLayout->addLayout(publishRow);
    localLayout->addWidget(local_dirs, 1);
    localLayout->addLayout(folderButtons);
    localLayout->addLayout(fileButtons);
    localLayout->addWidget(local_list, 1);

    auto* sides = new QSplitter(Qt::Horizontal, this);
    sides->addWidget(remote);
    sides->addWidget(local);
    // Remote and local sides share the width 3 to 2.
    sides->setStretchFactor(0, 3);
    sides->setStretchFactor(1, 2);

    log = new MarkupLogView(this);
    log->setObjectName(QStringLiteral("log"));
    log->setMinimumHeight(110);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // Vertical weights 1, 4 and 1 for queue, the two sides and the log.
    layout->addLayout(queuePanel, 1);
    layout->addWidget(sides, 4);
    layout->addWidget(log, 1);
    setCentralWidget(central);
    // Starting size; showEvent may replace it with the saved geometry.
    resize(919, 728);
}

void Tfrm_mainfrm::FormCreate()
{
    // The trailing slash lets file names be appended straight on.
    ExeFolder = ProgramDir::get() + QLatin1Char('/');
    ConnectionsIni = std::make_unique<ConnectionBook>(DataPaths::under(QStringLiteral("dane\\ftp_config.ini")), *m_secrets);
    ListingLines.clear();
    ListingSizes.clear();
    // Starts disconnected: connected-only controls off, Po2 on, remote list empty.
    SetConnectedState(false);
}

QString Tfrm_mainfrm::SelectedPath() const
{
    const QModelIndex i = local_dirs->currentIndex();
    // Gives an empty string while nothing is selected.
    return i.isValid() ? m_dirModel->filePath(i) : QString();
}

void Tfrm_mainfrm::OpenLocalPath(const QString& path)
{
    // A path the model has no index for leaves the current selection as it is.
    const QModelIndex i = m_dirModel->index(path);
    if (!i.isValid())
        return;
    local_dirs->setCurrentIndex(i);
    local_dirs->expand(i);
    local_dirs->scrollTo(i);
}

// Both directions clear ftp_list, so a fresh connect and a disconnect each start from an empty
// remote list.
void Tfrm_mainfrm::SetConnectedState(bool connected)
{
    for (const QString& name : connectedOnly()) {
        if (auto* w = findChild<QWidget*>(name))
            w->setEnabled(connected);
        else if (auto* a = findChild<QAction*>(name))
            a->setEnabled(connected);
    }
    Po2->setEnabled(!connected);
    ftp_list->clear();
}

void Tfrm_mainfrm::AddLog(const QString& text)
{
    log->addLine(text);
}

// Hands the password over through TypedPassword; accept is always set to true.
void Tfrm_mainfrm::JvPasswordForm1Ok(const QString& password, bool& accept)
{
    TypedPassword = password;
    accept = true;
}

// The busy check keeps the dialog from opening while a call runs; the loop reopens the dialog
// after each failed connect until the user cancels or a connect succeeds.
void Tfrm_mainfrm::Po2Click()
{
    if (m_session->busy())
        return;
    for (;;) {
        if (Modal::exec(m_connections.get()) != QDialog::Accepted)
            return;
        const ConnectionEntry e = ConnectionsIni->read(m_connections->selectedName());
        if (!my_connect(e.user, e.host, e.password, e.passive, e.port))
            continue;
        if (!e.dir.isEmpty()) {
            // A folder without a trailing separator gets one, so pub/www becomes pub/www/ before
            // the walk.
            QString dir = e.dir;
            if (!dir.endsWith(u'/') && !dir.endsWith(u'\\'))
                dir += u'/';
            ChangeDirPath(dir);
        }
        RefreshRemoteList();
        return;
    }
}

bool Tfrm_mainfrm::my_connect(const QString& user, const QString& host, const QString& password, bool passive, int port)
{
    AddLog(QStringLiteral("Próba połączenia z <b>") + hostPort(host, port));
    QString pass = password;
    // An empty stored password means asking; the typed one passes through TypedPassword, which is
    // cleared at once so it does not stay in the member.
    if (pass.isEmpty()) {
        const auto typed = Prompt::instance().inputText(this, QStringLiteral("Wpisz hasło:"), QStringLiteral("&Hasło:"), {}, true);
        // Cancel gives up this attempt: no earlier password goes to this host.
        if (!typed)
            return false;
        bool accept = false;
        JvPasswordForm1Ok(*typed, accept);
        pass = TypedPassword;
        TypedPassword.clear();
    }
    // Remembered so that a failure drops the connection only when this call opened it.
    const bool alreadyOpen = m_session->connected();
    // A server that accepts and never answers would hold the window until the
    // time-out: Esc gives the attempt up, as Cancel in the password prompt does.
    bool gaveUp = false;
    try {
        // Esc is the cancel key while busy lives; the lambda holds gaveUp by reference, and its
        // connection ends when busy is destroyed at the end of the try block, before gaveUp goes
        // out of scope.
        Busy busy({}, {Qt::Key_Escape});
        connect(&busy, &Busy::cancelKey, this, [this, &gaveUp] {
            gaveUp = true;
            m_session->disconnectFromHost();
        });
        m_session->connectToHost(host, quint16(port));
        m_session->login(user, pass);
    } catch (const FtpError&) {
        if (!alreadyOpen)
            m_session->disconnectFromHost();
        // After Esc there is no message box or error log line, just false, so Po2Click shows the
        // dialog again.
        if (gaveUp)
            return false;
        Prompt::instance().message(this, QStringLiteral("Problem: "),
                                   QStringLiteral("Nie mogę połączyć się z komputerem hostem. Sprawdź swoje połączenie z "
                                                  "Internetem. Być może zła nazwa użytkownika, lub hasło"),
                                   QMessageBox::Ok, Prompt::Icon::Critical);
        AddLog(QStringLiteral("<c:red>Błąd podczas łączenia z <b>") + hostPort(host, port));
        return false;
    }
    // Passive mode is set only after login has succeeded.
    m_session->setPassive(passive);
    AddLog(QStringLiteral("Nawiązano połączenie z <b>") + hostPort(host, port));
    SetConnectedState(true);
    return true;
}

void Tfrm_mainfrm::Roz1Click()
{
    // Does nothing when not connected, so no log line is written for a second click.
    if (!m_session->connected())
        return;
    m_session->quit();
    AddLog(QStringLiteral("Rozłączono"));
    SetConnectedState(false);
}

void Tfrm_mainfrm::ChangeDirPath(const QString& path)
{
    const QStringList parts = potnij(path);
    for (int i = 0; i < parts.size(); ++i) {
        // An empty first part stands for the root, so the walk starts at "/" and then descends one
        // folder per part.
        const QString part = i == 0 && parts[0].isEmpty() ? QStringLiteral("/") : parts[i];
        // An empty component names no folder.
        if (part.isEmpty())
            continue;
        try {
            // A failed cwd leaves the session in the last folder reached and the walk goes on with
            // the next part; the log still reports the whole requested path.
            m_session->cwd(part);
        } catch (const FtpError&) {
            // A folder that cannot be entered is passed over.
        }
    }
    AddLog(QStringLiteral("Zmieniono katalog na: <b>") + LogMarkup::escape(path));
}

void Tfrm_mainfrm::RefreshRemoteList()
{
    // No listing while another call runs; the old rows stay.
    if (m_session->busy())
        return;
    AddLog(QStringLiteral("Pobieranie listy katalogu <b>"));
    ftp_list->clear();
    ListingLines.clear();
    try {
        // A failing listing leaves ftp_list and ListingLines empty and shows no message.
        ListingLines = m_session->list();
    } catch (const FtpError&) {
        return;
    }
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    // Whole raw lines are compared case-insensitively, so rows follow whatever text each line
    // starts with; stable_sort keeps lines that compare equal in server order.
    std::stable_sort(ListingLines.begin(), ListingLines.end(),
                     [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    // The ".." row always comes first and carries image code 1.
    auto* parent = new QTreeWidgetItem(ftp_list, {QStringLiteral("..")});
    parent->setIcon(0, remoteImage(style(), 1));
    parent->setData(0, ImageRole, 1);
    // Empty lines and a server's own ".." are skipped, so there is only one parent row.
    for (const QString& line : std::as_const(ListingLines))
        if (!line.isEmpty() && line != QLatin1String(".."))
            AddListingLine(line);
}

void Tfrm_mainfrm::AddListingLine(const QString& line)
{
    const auto item = ParseListingLine(line);
    // A line the parser rejects adds no row.
    if (!item)
        return;
    auto* row = new QTreeWidgetItem(ftp_list, {item->name, item->date, item->permissions, item->sizeText});
    row->setIcon(0, remoteImage(style(), item->image));
    row->setData(0, ImageRole, item->image);
}

void Tfrm_mainfrm::ShowProgress(const QString& markupLine, qint64 fileSize)
{
    // The size is kept in CurrentFileSize and also sets the file bar's maximum.
    CurrentFileSize = fileSize;
    m_progres->setLine(markupLine);
    m_progres->setFileMaximum(fileSize);
    m_progres->show();
    setEnabled(false);
}

void Tfrm_mainfrm::CloseProgress()
{
    setEnabled(true);
    m_progres->close();
}

void Tfrm_mainfrm::nmFTP1Work(FtpWorkMode, qint64 count)
{
    // The byte count goes to the file bar, whose maximum ShowProgress set.
    m_progres->setFilePosition(count);
}

void Tfrm_mainfrm::nmFTP1WorkEnd()
{
    // Shows FileCounter as it stands when each piece of work ends.
    m_progres->setOverallPosition(FileCounter);
}

void Tfrm_mainfrm::ProgressButton1Click()
{
    // Dropping the connection ends the waiting call; the window goes to not connected.
    m_session->disconnectFromHost();
    // Sets Cancelled only; nothing here clears it again.
    Cancelled = true;
    setEnabled(true);
    m_progres->close();
}

void Tfrm_mainfrm::SpeedButton15Click()
{
    Modal::exec(m_about.get());
}

// The window's own subkey under the program's placement key.
QString Tfrm_mainfrm::placementGroup() const { return kPlacementKey + QStringLiteral("\\frm_mainfrm"); }

void Tfrm_mainfrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placementRestored)
        return;
    // Set before reading, so later shows, after a hide for example, do not restore again.
    m_placementRestored = true;
    const QString geometry = m_store->readString(placementGroup(), QStringLiteral("geometry"));
    // No saved geometry, or one Qt cannot restore, centres the window on its screen.
    if (geometry.isEmpty() || !restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()))) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    const QString layout = m_store->readString(placementGroup(), QStringLiteral("layout"));
    if (!layout.isEmpty())
        restoreState(QByteArray::fromBase64(layout.toLatin1()), kLayoutVersion);
}

void Tfrm_mainfrm::storePlacement()
{
    // Geometry and layout are stored as Base64 text strings; a failed flush is reported in an
    // error box.
    m_store->writeString(placementGroup(), QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    m_store->writeString(placementGroup(), QStringLiteral("layout"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
    QString error;
    if (!m_store->flush(&error))
        ErrorBox::show(error);
}

void Tfrm_mainfrm::closeEvent(QCloseEvent* event)
{
    // A close during a server call is refused.
    if (m_session->busy()) {
        // Not while a call is on the stack; the call would return into a dead window.
        event->ignore();
        return;
    }
    runGuarded([this] { storePlacement(); });
    // The progress window has no parent, so it would stay open without this close.
    m_progres->close();
    QMainWindow::closeEvent(event);
}
