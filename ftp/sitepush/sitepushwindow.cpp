/*
 * Builds and runs sitepush's main window: a queue panel, a remote listing with its buttons and
 * command line, a local folder tree with a file list, and a log. Toolbar, menu and button signals
 * lead to methods that use the FTP session directly or through SiteTransfers and QueueRunner,
 * which report back through the window transfer host. setConnectedState enables the controls named
 * in connectedOnly by object name, so those names must match the ones given in buildWindow.
 * m_entries holds the parsed listing, each remote row stores its index into it, and
 * refreshRemoteList rebuilds the two together. Window placement and the queue are written when the
 * window closes.
 */
#include "ftp/sitepush/sitepushwindow.h"

#include "ftp/common/connectionbook.h"
#include "ftp/common/ftplisting.h"
#include "ftp/common/ftplog.h"
#include "ftp/sitepush/aboutdialog.h"
#include "ftp/sitepush/connectioneditor.h"
#include "ftp/sitepush/connectionsdialog.h"
#include "ftp/sitepush/markuplogview.h"
#include "ftp/sitepush/permissionsdialog.h"
#include "ftp/sitepush/programtitle.h"
#include "ftp/sitepush/progressdialog.h"
#include "ftp/sitepush/queuerunner.h"
#include "ftp/sitepush/sitetransfers.h"
#include "ftp/sitepush/windowtransferhost.h"
#include "platform/core/busy.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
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
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include <algorithm>

namespace {

// The group under which the window placement and the maker link are read and written.
const QString kPlacementKey = QStringLiteral("Software\\Tervion Software\\sitepush");
// Passed to saveState and restoreState; a layout saved under another number is not restored.
constexpr int kLayoutVersion = 1;
// The picture number of a remote row, in the numbering drawRemoteImage takes.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int EntryRole = Qt::UserRole + 2; // index into m_entries, -1 for ".."
// The queue row's kind is kept on the item so queueRows can rebuild the row.
constexpr int KindRole = Qt::UserRole + 3; // a queue row's kind as stored

QString hostPort(const QString& host, int port)
{
    // The host is escaped for the log's markup, and the port follows as a number, as in host:21.
    return LogMarkup::escape(host) + QLatin1Char(':') + QString::number(port);
}

// A file picture with a coloured badge naming its kind.
QIcon badge(const QStyle* style, QColor colour, QChar letter)
{
    // A 16 by 16 file picture with a 10 by 10 rounded square in its lower right corner and the
    // letter centred in the square.
    QPixmap p = style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(6, 6, 10, 10), 2, 2);
    QFont f = painter.font();
    f.setPixelSize(8);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(6, 6, 10, 10), Qt::AlignCenter, QString(letter));
    return QIcon(p);
}

QIcon drawRemoteImage(const QStyle* style, int image)
{
    // Numbers 0 and 1 give the folder and parent pictures, and 3 to 8 get a badge. Number 2 and
    // any other number give the plain file picture.
    switch (image) {
    case 0:
        return style->standardIcon(QStyle::SP_DirIcon);
    case 1:
        return style->standardIcon(QStyle::SP_FileDialogToParent);
    case 3:
        return badge(style, QColor(0x2e, 0x8b, 0x57), u'I');
    case 4:
        return badge(style, QColor(0x8b, 0x5a, 0x2b), u'Z');
    case 5:
        return badge(style, QColor(0x55, 0x55, 0x55), u'E');
    case 6:
        return badge(style, QColor(0xb2, 0x22, 0x22), u'P');
    case 7:
        return badge(style, QColor(0x6a, 0x3d, 0x9a), u'A');
    case 8:
        return badge(style, QColor(0x1f, 0x5f, 0xbf), u'W');
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

ListingEntry parentEntry()
{
    // Built whenever needed for the ".." row, which has no place in m_entries.
    ListingEntry e;
    e.rawName = "..";
    e.name = QStringLiteral("..");
    e.kind = ListingEntry::Kind::Folder;
    return e;
}

} // namespace

const QStringList& SitepushWindow::connectedOnly()
{
    // Object names of the widgets and actions that are usable only while connected.
    // setConnectedState looks each one up by name and skips a name it cannot find.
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
    return names;
}

SitepushWindow::SitepushWindow(const SitepushSettings& settings, QWidget* parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_store(std::make_unique<RegistryStore>(QStringLiteral("sitepush"), settings.registryPath))
    , m_secrets(std::make_unique<SecretBox>(QStringLiteral("sitepush"), settings.keyPath))
    , m_session(std::make_unique<FtpSession>(settings.timeouts, settings.limits))
{
    setObjectName(QStringLiteral("frm_mainfrm"));
    setWindowTitle(QString::fromUtf8(kSitepushTitle));
    // Said now: the settings then read as defaults, and only the close would tell.
    if (!m_store->readError().isEmpty())
        ErrorBox::show(m_store->readError());
    // The widgets come first: prepare fills the site box, and setConnectedState finds widgets by
    // name.
    buildWindow();
    prepare();

    // The program block's order of creation.
    m_connectionEditor = std::make_unique<ConnectionEditor>(this);
    // The connections dialog needs the book that prepare made. The transfers and the queue runner
    // take the session and the host by reference, so each is made after what it uses.
    m_connectionsDialog = std::make_unique<ConnectionsDialog>(*m_book, *m_connectionEditor, this);
    m_progressDialog = std::make_unique<ProgressDialog>();
    m_transferHost = std::make_unique<WindowTransferHost>(*this);
    m_transfers = std::make_unique<SiteTransfers>(*m_session, *m_transferHost);
    m_queueRunner = std::make_unique<QueueRunner>(*m_session, *m_transfers, *m_transferHost);
    m_aboutDialog = std::make_unique<AboutDialog>(
        m_store->readString(kPlacementKey, QStringLiteral("MakerUrl"), QStringLiteral("https://www.tervion.example/")), this);

    // Only "&Anuluj" and "Rozłącz" (the toolbar's, and the menu's behind the
    // menu bar) take input while a call runs: a listing has no "&Anuluj".
    QList<QObject*> cancel;
    cancel << m_progressDialog->cancelButton;
    // The toolbar's button for the disconnect action, added so it stays usable during a call.
    if (QWidget* w = findChild<QToolBar*>(QStringLiteral("ToolBar1"))->widgetForAction(m_disconnectAction))
        cancel << w;
    cancel << menuBar();
    m_session->setCancelControls(cancel);
    connect(m_session.get(), &FtpSession::listingLinesSkipped, this,
            [this](const QString& message) { addLog(QStringLiteral("<c:red>") + LogMarkup::escape(message)); });
    // The dialog's cancel button drops the connection through cancelTransfer.
    connectGuarded(m_progressDialog.get(), &ProgressDialog::cancelRequested, this, [this] { cancelTransfer(); });
    // closed is emitted whenever the dialog hides, so the window is enabled again however the
    // dialog was closed.
    connect(m_progressDialog.get(), &ProgressDialog::closed, this, [this] { setEnabled(true); });
    connect(m_session.get(), &FtpSession::disconnected, this, [this] { setConnectedState(false); });
    connect(m_session.get(), &FtpSession::work, this, &SitepushWindow::onTransferWork);
    connect(m_session.get(), &FtpSession::workEnd, this, [this](FtpWorkMode) { onTransferEnd(); });
}

SitepushWindow::~SitepushWindow()
{
    // Cuts every connection from the session's signals to this window before the window's members
    // are destroyed.
    m_session->disconnect(this);
}

QToolButton* SitepushWindow::button(const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    // A button without text shows only its icon, with the hint as its tooltip.
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return b;
}

void SitepushWindow::buildWindow()
{
    QStyle* st = style();

    auto action = [this](const char* name, const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        auto* a = new QAction(style()->standardIcon(icon), text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        return a;
    };
    m_connectionsAction = action("SpeedButton13", QStringLiteral("Połączenia"), QStringLiteral("Połączenia"), QStyle::SP_DriveNetIcon);
    m_disconnectAction = action("SpeedButton14", QStringLiteral("Rozłącz"), QStringLiteral("Rozłącz"), QStyle::SP_BrowserStop);
    m_aboutAction = action("SpeedButton15", QStringLiteral("Informacje"), QStringLiteral("Informacje"),
                           QStyle::SP_MessageBoxInformation);
    auto* toolbar = addToolBar(QStringLiteral("Narzędzia"));
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setMovable(false);
    toolbar->addAction(m_connectionsAction);
    toolbar->addAction(m_disconnectAction);
    toolbar->addAction(m_aboutAction);
    // The toolbar buttons get the action's name plus "Button", so a lookup by the action's name
    // finds the action itself; disabling the action also disables its button.
    for (QAction* a : {m_connectionsAction, m_disconnectAction, m_aboutAction})
        toolbar->widgetForAction(a)->setObjectName(a->objectName() + QStringLiteral("Button"));

    QMenu* ftpMenu = menuBar()->addMenu(QStringLiteral("&FTP"));
    m_connectionsMenuAction = ftpMenu->addAction(QStringLiteral("&Połączenia ...."));
    m_connectionsMenuAction->setObjectName(QStringLiteral("Po2"));
    ftpMenu->addSeparator();
    m_disconnectMenuAction = ftpMenu->addAction(QStringLiteral("&Rozłącz"));
    m_disconnectMenuAction->setObjectName(QStringLiteral("Roz1"));
    // The shortcut works from anywhere in the window, not only while the menu is open.
    m_disconnectMenuAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    QMenu* infoMenu = menuBar()->addMenu(QStringLiteral("&Informacje"));
    QAction* aboutItem = infoMenu->addAction(QStringLiteral("O programie"));
    aboutItem->setObjectName(QStringLiteral("Oprogramie1"));
    aboutItem->setShortcut(QKeySequence(Qt::Key_F1));

    // The toolbar action and the menu item lead to the same method.
    for (QAction* a : {m_connectionsAction, m_connectionsMenuAction})
        connectGuarded(a, &QAction::triggered, this, [this](bool) { showConnections(); });
    for (QAction* a : {m_disconnectAction, m_disconnectMenuAction})
        connectGuarded(a, &QAction::triggered, this, [this](bool) { disconnectFromServer(); });
    for (QAction* a : {m_aboutAction, aboutItem})
        connectGuarded(a, &QAction::triggered, this, [this](bool) { showAbout(); });

    // The queue.
    m_queue = new QTreeWidget(this);
    m_queue->setObjectName(QStringLiteral("kolejka"));
    m_queue->setToolTip(QStringLiteral("Kolejka akcji FTP"));
    m_queue->setHeaderLabels({QStringLiteral("Źródło"), QStringLiteral("Cel")});
    m_queue->setColumnWidth(0, 200);
    m_queue->setRootIsDecorated(false);
    m_queue->setAllColumnsShowFocus(true);
    auto* queueButtons = new QVBoxLayout;
    // The table's order is the order of queueTools, which the four connections below index: 0
    // runs, 1 removes, 2 opens and 3 saves.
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
    QList<QToolButton*> queueTools;
    for (const auto& r : queueRows) {
        QToolButton* b = button(r.name, {}, QString::fromUtf8(r.hint));
        b->setIcon(st->standardIcon(r.icon));
        queueButtons->addWidget(b);
        queueTools << b;
    }
    connectGuarded(queueTools[0], &QToolButton::clicked, this, [this](bool) { runQueue(); });
    connectGuarded(queueTools[1], &QToolButton::clicked, this, [this](bool) { removeQueueItem(); });
    connectGuarded(queueTools[2], &QToolButton::clicked, this, [this](bool) { openQueue(); });
    connectGuarded(queueTools[3], &QToolButton::clicked, this, [this](bool) { saveQueue(); });
    queueButtons->addStretch();
    auto* queuePanel = new QHBoxLayout;
    queuePanel->addWidget(m_queue, 1);
    queuePanel->addLayout(queueButtons);

    // The remote side.
    m_remoteList = new QTreeWidget(this);
    m_remoteList->setObjectName(QStringLiteral("ftp_list"));
    m_remoteList->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Data"), QStringLiteral("Prawa"),
                                   QStringLiteral("Rozmiar")});
    m_remoteList->setColumnWidth(2, 80);
    m_remoteList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_remoteList->setRootIsDecorated(false);
    m_remoteList->setAllColumnsShowFocus(true);
    m_remoteList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_remoteList->setMouseTracking(true);

    auto* download = button("JvArrowButton1", QStringLiteral("&Pobierz"), {});
    // A click on the button itself downloads the selection, and the arrow opens the menu.
    download->setPopupMode(QToolButton::MenuButtonPopup);
    download->setIcon(st->standardIcon(QStyle::SP_ArrowDown));
    auto* downloadMenu = new QMenu(download);
    m_downloadFolderAction = downloadMenu->addAction(QStringLiteral("&Pobierz bez wstępnego listowania"));
    m_downloadFolderAction->setObjectName(QStringLiteral("Pobierzbezlwstpnegolistowania1"));
    // The default action is shown in bold in the menu.
    downloadMenu->setDefaultAction(m_downloadFolderAction);
    m_surveyDownloadAction = downloadMenu->addAction(QStringLiteral("Z&badaj rozmiar katalogu przed pobieraniem (wolno)"));
    m_surveyDownloadAction->setObjectName(QStringLiteral("Zbadajrozmiarkataloguprzedpobieraniemwolno1"));
    connectGuarded(m_downloadFolderAction, &QAction::triggered, this, [this](bool) { downloadSelectedFolder(false); });
    connectGuarded(m_surveyDownloadAction, &QAction::triggered, this, [this](bool) { downloadSelectedFolder(true); });
    connectGuarded(download, &QToolButton::clicked, this, [this](bool) { downloadSelected(); });
    // Activating a row, by double-click or Enter, opens a folder or fetches a file.
    connectGuarded(m_remoteList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem*, int) { openSelectedEntry(); });
    // The selection, not the current item: a press makes a row current before it selects it.
    connect(m_remoteList, &QTreeWidget::itemSelectionChanged, this, [this] { updateDownloadMenu(); });
    downloadMenu->addSeparator();
    QAction* queueDownload = downloadMenu->addAction(QStringLiteral("&+ pobieranie wskazanego do kolejki"));
    queueDownload->setObjectName(QStringLiteral("pobieraniewskazanegodokolejki1"));
    connectGuarded(queueDownload, &QAction::triggered, this, [this](bool) { queueSelectedDownload(); });
    download->setMenu(downloadMenu);
    auto* bottomBar = new QHBoxLayout;
    bottomBar->addWidget(download);
    QToolButton* deleteButton = button("SpeedButton2", QStringLiteral("&Usuń"), {});
    QToolButton* newFolderButton = button("SpeedButton4", QStringLiteral("&Nowy folder"), {});
    QToolButton* permissionsButton = button("SpeedButton5", QStringLiteral("&Uprawnienia"), {});
    connectGuarded(deleteButton, &QToolButton::clicked, this, [this](bool) { deleteSelected(); });
    connectGuarded(newFolderButton, &QToolButton::clicked, this, [this](bool) { makeRemoteFolder(); });
    connectGuarded(permissionsButton, &QToolButton::clicked, this, [this](bool) { changePermissions(); });
    bottomBar->addWidget(deleteButton);
    bottomBar->addWidget(newFolderButton);
    bottomBar->addWidget(permissionsButton);
    bottomBar->addStretch();

    m_commandLine = new QLineEdit(this);
    m_commandLine->setObjectName(QStringLiteral("command"));
    m_commandLine->setToolTip(QStringLiteral("ENTER wykonuje wpisane polecenie"));
    connectGuarded(m_commandLine, &QLineEdit::returnPressed, this, [this] { sendCommandLine(); });
    auto* commandLabel = new QLabel(QStringLiteral("&Polecenie:"), this);
    commandLabel->setBuddy(m_commandLine);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(commandLabel);
    commandRow->addWidget(m_commandLine, 1);

    auto* remote = new QWidget(this);
    auto* remoteLayout = new QVBoxLayout(remote);
    remoteLayout->setContentsMargins(0, 0, 0, 0);
    remoteLayout->addWidget(m_remoteList, 1);
    remoteLayout->addLayout(bottomBar);
    remoteLayout->addLayout(commandRow);

    // The local side.
    m_siteBox = new QComboBox(this);
    m_siteBox->setObjectName(QStringLiteral("ComboBox1"));
    m_siteBox->setToolTip(QStringLiteral("Serwisy stworzone w programie Kestrune"));
    auto* publish = button("SpeedButton12", QStringLiteral("&Publikuj"),
                           QStringLiteral("Publikuje otwart serwis do wybranego folderu zdalnego"));
    connectGuarded(publish, &QToolButton::clicked, this, [this](bool) { publishSite(); });
    // Ignored until the first show, so filling the box at start-up opens no site.
    connectGuarded(m_siteBox, &QComboBox::currentTextChanged, this, [this](const QString&) {
        if (m_siteShown)
            openSelectedSite();
    });
    auto* publishRow = new QHBoxLayout;
    publishRow->addWidget(publish);
    publishRow->addWidget(m_siteBox, 1);

    m_dirModel = new QFileSystemModel(this);
    // The tree shows only folders and drives; files appear in the list beside it.
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirModel->setRootPath(QDir::rootPath());
    m_localFolders = new QTreeView(this);
    m_localFolders->setObjectName(QStringLiteral("local_dirs"));
    m_localFolders->setModel(m_dirModel);
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        m_localFolders->hideColumn(c);
    m_localFolders->setHeaderHidden(true);

    m_fileModel = new QFileSystemModel(this);
    // The list shows files, hidden and system ones too, but no folders.
    m_fileModel->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    m_localFiles = new QListView(this);
    m_localFiles->setObjectName(QStringLiteral("local_list"));
    m_localFiles->setViewMode(QListView::IconMode);
    m_localFiles->setResizeMode(QListView::Adjust);
    // The file list shows nothing until a folder is selected.
    connect(m_localFolders->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const QString folder = selectedLocalPath();
        // No model while no folder is current, so the list stays empty instead of showing the
        // model's root.
        m_localFiles->setModel(folder.isEmpty() ? nullptr : m_fileModel);
        if (!folder.isEmpty())
            m_localFiles->setRootIndex(m_fileModel->setRootPath(folder));
    });

    // "&Wgraj" and its add-to-queue button, side by side.
    auto uploadRow = [&](const char* uploadName, const QString& uploadHint, const char* queueName, const QString& queueHint,
                         void (SitepushWindow::*upload)(), void (SitepushWindow::*queue)()) {
        QToolButton* up = button(uploadName, QStringLiteral("&Wgraj"), uploadHint);
        up->setIcon(st->standardIcon(QStyle::SP_ArrowUp));
        QToolButton* later = button(queueName, {}, queueHint);
        later->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
        // Member pointers let one lambda wire either the folder pair or the file pair.
        connectGuarded(up, &QToolButton::clicked, this, [this, upload](bool) { (this->*upload)(); });
        connectGuarded(later, &QToolButton::clicked, this, [this, queue](bool) { (this->*queue)(); });
        auto* row = new QHBoxLayout;
        row->addWidget(up);
        row->addWidget(later);
        row->addStretch();
        return std::tuple {row, up, later};
    };
    const auto [folderButtons, uploadFolder, queueFolder]
        = uploadRow("SpeedButton1", QStringLiteral("Wgraj wybrany folder"), "SpeedButton7",
                    QStringLiteral("Wgrywanie folderu dodaj do kolejki"), &SitepushWindow::uploadSelectedFolder,
                    &SitepushWindow::queueSelectedFolder);
    const auto [fileButtons, uploadFile, queueFile]
        = uploadRow("SpeedButton3", QStringLiteral("Wgraj zaznaczony plik"), "SpeedButton8",
                    QStringLiteral("Wgrywanie pliku dodaj do kolejki"), &SitepushWindow::uploadSelectedFile,
                    &SitepushWindow::queueSelectedFile);

    // Tab follows the panel from top to bottom.
    const QList<QWidget*> localOrder {publish, m_siteBox, m_localFolders, uploadFolder, queueFolder, uploadFile, queueFile, m_localFiles};
    // Each widget is chained to the one after it, giving publish, box, tree, four buttons and list
    // in order.
    for (qsizetype i = 1; i < localOrder.size(); ++i)
        QWidget::setTabOrder(localOrder[i - 1], localOrder[i]);

    auto* local = new QWidget(this);
    auto* localLayout = new QVBoxLayout(local);
    localLayout->setContentsMargins(0, 0, 0, 0);
    localLayout->addLayout(publishRow);
    localLayout->addWidget(m_localFolders, 1);
    localLayout->addLayout(folderButtons);
    localLayout->addLayout(fileButtons);
    localLayout->addWidget(m_localFiles, 1);

    auto* sides = new QSplitter(Qt::Horizontal, this);
    sides->addWidget(remote);
    sides->addWidget(local);
    // The remote side gets 3 parts of spare width to the local side's 2.
    sides->setStretchFactor(0, 3);
    sides->setStretchFactor(1, 2);

    m_log = new MarkupLogView(this);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setMinimumHeight(110);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // Spare height splits 1 to the queue, 4 to the two sides and 1 to the log.
    layout->addLayout(queuePanel, 1);
    layout->addWidget(sides, 4);
    layout->addWidget(m_log, 1);
    setCentralWidget(central);
    // The starting size; a stored geometry replaces it in showEvent.
    resize(919, 728);
}

void SitepushWindow::prepare()
{
    // The connection book is read from the data folder, with its passwords handled through the
    // secret box.
    m_book = std::make_unique<ConnectionBook>(DataPaths::under(QStringLiteral("dane\\ftp_config.ini")), *m_secrets);
    fillSiteList();
    // Starts disconnected, which disables every control that needs a connection.
    setConnectedState(false);
}

QString SitepushWindow::selectedLocalPath() const
{
    const QModelIndex i = m_localFolders->currentIndex();
    // Empty when no folder is current; callers take the empty string to mean nothing is selected.
    return i.isValid() ? m_dirModel->filePath(i) : QString();
}

void SitepushWindow::openLocalPath(const QString& path)
{
    const QModelIndex i = m_dirModel->index(path);
    // A path the model does not know leaves the tree as it is.
    if (!i.isValid())
        return;
    m_localFolders->setCurrentIndex(i);
    m_localFolders->expand(i);
    m_localFolders->scrollTo(i);
}

void SitepushWindow::setConnectedState(bool connected)
{
    for (const QString& name : connectedOnly()) {
        // A widget with the name wins over an action of the same name; a name that matches neither
        // is skipped.
        if (auto* w = findChild<QWidget*>(name))
            w->setEnabled(connected);
        else if (auto* a = findChild<QAction*>(name))
            a->setEnabled(connected);
    }
    // The connections menu item is usable only while disconnected; the toolbar action is not in
    // connectedOnly and stays enabled.
    m_connectionsMenuAction->setEnabled(!connected);
    // The listing is cleared both when connecting and when disconnecting.
    m_remoteList->clear();
}

void SitepushWindow::addLog(const QString& text)
{
    m_log->addLine(text);
}

void SitepushWindow::acceptTypedPassword(const QString& password, bool& accept)
{
    // Stores the password for connectToServer to read back; accept is always set to true.
    typedPassword = password;
    accept = true;
}

void SitepushWindow::showConnections()
{
    // The menu bar stays usable during a listing, so this returns at once while a call runs.
    if (m_session->busy())
        return;
    // A failed connection brings the dialog back, so the user can pick another entry; only closing
    // the dialog without accepting ends the loop.
    for (;;) {
        if (Modal::exec(m_connectionsDialog.get()) != QDialog::Accepted)
            return;
        const ConnectionEntry e = m_book->read(m_connectionsDialog->selectedName());
        tellDroppedPassword(e);
        if (!connectToServer(e.user, e.host, e.password, e.passive, e.port))
            continue;
        if (!e.dir.isEmpty()) {
            QString dir = e.dir;
            // Either slash counts as a folder ending; otherwise a '/' is added before the path is
            // entered.
            if (!dir.endsWith(u'/') && !dir.endsWith(u'\\'))
                dir += u'/';
            changeFolderPath(dir);
        }
        refreshRemoteList();
        return;
    }
}

void SitepushWindow::tellDroppedPassword(const ConnectionEntry& entry)
{
    // Without this the password prompt would come with no word of why.
    if (entry.passwordProblem.isEmpty() || m_toldPasswordProblems.contains(entry.passwordProblem))
        return;
    m_toldPasswordProblems << entry.passwordProblem;
    Prompt::instance().message(this, QStringLiteral("Informacja:"),
                               QStringLiteral("Nie można użyć zapisanego hasła połączenia \"%1\": %2\rPodaj hasło.")
                                   .arg(entry.name, entry.passwordProblem),
                               QMessageBox::Ok, Prompt::Icon::Warning);
}

bool SitepushWindow::connectToServer(const QString& user, const QString& host, const QString& password, bool passive, int port)
{
    addLog(QStringLiteral("Próba połączenia z <b>") + hostPort(host, port));
    QString pass = password;
    if (pass.isEmpty()) {
        const auto typed = Prompt::instance().inputText(this, QStringLiteral("Wpisz hasło:"), QStringLiteral("&Hasło:"), {}, true);
        // Cancel gives up this attempt: no earlier password goes to this host.
        if (!typed)
            return false;
        bool accept = false;
        acceptTypedPassword(*typed, accept);
        // Read back and cleared at once, so the typed password stays in the member only during
        // this call.
        pass = typedPassword;
        typedPassword.clear();
    }
    // Remembered so that a failure does not drop a connection that was already open before this
    // attempt.
    const bool alreadyOpen = m_session->connected();
    // A server that accepts and never answers would hold the window until the
    // time-out: Esc gives the attempt up, as Cancel in the password prompt does.
    bool gaveUp = false;
    try {
        // While connecting and logging in, Esc raises cancelKey. The handler marks gaveUp and
        // drops the connection, which ends the waiting call with an error.
        Busy busy({}, {Qt::Key_Escape});
        connect(&busy, &Busy::cancelKey, this, [this, &gaveUp] {
            gaveUp = true;
            m_session->disconnectFromHost();
        });
        m_session->connectToHost(host, quint16(port));
        m_session->login(user, pass);
    } catch (const FtpError& e) {
        if (!alreadyOpen)
            m_session->disconnectFromHost();
        // Giving up with Esc ends quietly, with no message box and no red log line.
        if (gaveUp)
            return false;
        QString text = QStringLiteral("Nie mogę połączyć się z komputerem hostem. Sprawdź swoje połączenie z "
                                      "Internetem. Być może zła nazwa użytkownika, lub hasło");
        // A server past the session's bounds is no matter of the Internet or the password.
        if (dynamic_cast<const FtpLimitExceeded*>(&e))
            text += QStringLiteral("\r\r") + e.message();
        Prompt::instance().message(this, QStringLiteral("Problem: "), text, QMessageBox::Ok, Prompt::Icon::Critical);
        addLog(QStringLiteral("<c:red>Błąd podczas łączenia z <b>") + hostPort(host, port));
        return false;
    }
    // Passive mode is applied only after a successful login.
    m_session->setPassive(passive);
    addLog(QStringLiteral("Nawiązano połączenie z <b>") + hostPort(host, port));
    setConnectedState(true);
    return true;
}

void SitepushWindow::disconnectFromServer()
{
    if (!m_session->connected())
        return;
    // From inside a running call (a listing): it ends, and so does a walk around it.
    if (m_session->busy()) {
        // Marked so that refreshRemoteList can tell a drop by the user from other listing failures
        // and log it in red.
        m_droppedByUser = true;
        m_transfers->cancel();
    }
    m_session->quit();
    addLog(QStringLiteral("Rozłączono"));
    setConnectedState(false);
}

void SitepushWindow::changeFolderPath(const QString& path)
{
    // Each part is entered in turn; an empty first part stands for the root.
    const QStringList parts = potnij(path);
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = i == 0 && parts[0].isEmpty() ? QStringLiteral("/") : parts[i];
        // An empty component names no folder.
        if (part.isEmpty())
            continue;
        try {
            m_session->cwd(part);
        } catch (const FtpError&) {
            // A folder that cannot be entered is passed over.
        }
    }
    // Logged whether or not every part could be entered.
    addLog(QStringLiteral("Zmieniono katalog na: <b>") + LogMarkup::escape(path));
}

void SitepushWindow::refreshRemoteList()
{
    // Returns at once while the session is busy with another call.
    if (m_session->busy())
        return;
    addLog(QStringLiteral("Pobieranie listy katalogu <b>"));
    m_remoteList->clear();
    m_entries.clear();
    QList<QByteArray> raw;
    // Reset before the call, so only a drop during this listing counts.
    m_droppedByUser = false;
    try {
        raw = m_session->listRaw();
    } catch (const FtpLimitExceeded& e) {
        // Not quietly: the list would look like an empty folder.
        ErrorBox::show(e.message());
        return;
    } catch (const FtpError&) {
        // std::exchange reads and clears the flag in one step, so the next listing starts clean.
        if (std::exchange(m_droppedByUser, false))
            addLog(QStringLiteral("<c:red>Przerwano pobieranie listy katalogu na życzenie użytkownika"));
        return;
    }
    // The whole lines, sorted as text: folders ("d...") before files ("-...").
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, QByteArray>> lines;
    for (const QByteArray& line : std::as_const(raw))
        lines.emplace_back(m_session->decode(line), line);
    // A stable sort keeps the server's order among lines that compare equal when case is ignored.
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) { return order.compare(a.first, b.first) < 0; });
    // The ".." row always comes first and points at no entry (-1).
    auto* parent = new QTreeWidgetItem(m_remoteList, {QStringLiteral("..")});
    parent->setIcon(0, remoteIcon(1));
    parent->setData(0, ImageRole, 1);
    parent->setData(0, EntryRole, -1);
    const auto decode = [this](const QByteArray& b) { return m_session->decode(b); };
    for (const auto& [text, bytes] : lines) {
        // Blank lines and a bare ".." are skipped, since the parent row is already there.
        if (text.isEmpty() || text == QLatin1String(".."))
            continue;
        // A line the parser cannot read gets no row and no entry.
        if (const auto entry = ParseListingBytes(bytes, decode)) {
            m_entries.push_back(*entry);
            const ListingItem item = ItemForEntry(*entry);
            auto* row = new QTreeWidgetItem(m_remoteList, {item.name, item.date, item.permissions, item.sizeText});
            row->setIcon(0, remoteIcon(item.image));
            row->setData(0, ImageRole, item.image);
            // The row's index into m_entries, which is the entry just pushed.
            row->setData(0, EntryRole, int(m_entries.size() - 1));
        }
    }
    // The selection went with the cleared list, so the folder download items are disabled again.
    updateDownloadMenu();
}

QIcon SitepushWindow::remoteIcon(int image)
{
    // Drawn once for each kind: a listing may have many thousand rows.
    const int kind = qBound(0, image, int(m_remoteIcons.size()) - 1);
    QIcon& icon = m_remoteIcons[size_t(kind)];
    if (icon.isNull())
        icon = drawRemoteImage(style(), kind);
    return icon;
}

std::optional<ListingEntry> SitepushWindow::selectedEntry() const
{
    const QTreeWidgetItem* item = m_remoteList->currentItem();
    // Only a current row that is also selected counts, so a row that is merely current gives
    // nothing.
    if (!item || !item->isSelected())
        return std::nullopt;
    const int index = item->data(0, EntryRole).toInt();
    if (index < 0)
        return parentEntry();
    // An index past the end of m_entries gives nothing.
    if (size_t(index) >= m_entries.size())
        return std::nullopt;
    return m_entries[size_t(index)];
}

QString SitepushWindow::selectedLocalFile() const
{
    // The file list has no model until a folder is chosen.
    if (!m_localFiles->model() || !m_localFiles->selectionModel())
        return {};
    const QModelIndex i = m_localFiles->currentIndex();
    // A current file that is not selected gives nothing.
    if (!i.isValid() || !m_localFiles->selectionModel()->isSelected(i))
        return {};
    return m_fileModel->filePath(i);
}

void SitepushWindow::updateDownloadMenu()
{
    const auto entry = selectedEntry();
    const bool folder = entry && entry->isFolder();
    m_downloadFolderAction->setEnabled(folder);
    m_surveyDownloadAction->setEnabled(folder);
}

void SitepushWindow::openRemoteFolder(const ListingEntry& folder)
{
    addLog(QStringLiteral("Zmiana katalogu na <b>") + LogMarkup::escape(folder.name));
    try {
        m_session->cwd(FtpName(folder.rawName));
    } catch (const FtpReplyError&) {
        return;
    }
    refreshRemoteList();
}

void SitepushWindow::openSelectedEntry()
{
    const auto entry = selectedEntry();
    if (!entry)
        return;
    // Files are fetched into the selected local folder.
    if (entry->kind == ListingEntry::Kind::File) {
        m_transfers->downloadFile(*entry, selectedLocalPath());
        return;
    }
    if (entry->kind == ListingEntry::Kind::Link) {
        // A link to a folder opens; one to a file is fetched.
        try {
            m_session->cwd(FtpName(entry->rawName));
        } catch (const FtpReplyError&) {
            m_transfers->downloadFile(*entry, selectedLocalPath());
            return;
        }
        addLog(QStringLiteral("Zmiana katalogu na <b>") + LogMarkup::escape(entry->name));
        refreshRemoteList();
        return;
    }
    // Folders and ".." are entered by their raw name.
    openRemoteFolder(*entry);
}

void SitepushWindow::downloadSelected()
{
    const auto entry = selectedEntry();
    if (!entry)
        return;
    if (entry->isFolder())
        m_transfers->downloadFolder(*entry, selectedLocalPath(), false);
    else
        m_transfers->downloadFile(*entry, selectedLocalPath());
}

void SitepushWindow::downloadSelectedFolder(bool survey)
{
    const auto entry = selectedEntry();
    if (!entry || !entry->isFolder())
        return;
    m_transfers->downloadFolder(*entry, selectedLocalPath(), survey);
}

void SitepushWindow::deleteSelected()
{
    const auto entry = selectedEntry();
    if (!entry)
        return;
    if (!Prompt::instance().yesNo(this, QStringLiteral("Potrzebna zgoda:"),
                                  QStringLiteral("Czy mam usunąć \"") + entry->name + u'"'))
        return;
    if (entry->isFolder())
        m_transfers->deleteFolder(*entry);
    else
        m_session->dele(FtpName(entry->rawName)); // a refusal reaches the error box, the list stays
    refreshRemoteList();
}

void SitepushWindow::makeRemoteFolder()
{
    const auto name = Prompt::instance().inputText(this, QStringLiteral("Nowy folder:"), QStringLiteral("Podaj nazwę nowego folderu:"));
    if (!name)
        return;
    try {
        // Any FtpError leaves the listing unrefreshed, and nothing is logged here.
        m_session->mkd(*name);
    } catch (const FtpError&) {
        return;
    }
    refreshRemoteList();
}

void SitepushWindow::sendCommandLine()
{
    QString line = m_commandLine->text();
    // One command: a pasted text ends at its first line break.
    const qsizetype cut = line.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (cut >= 0)
        line.truncate(cut);
    // A NUL character also ends the line.
    if (line.contains(QChar(0)))
        line.truncate(line.indexOf(QChar(0)));
    m_session->command(line); // without a connection the error box shows and the text stays
    // The listing is read again after every command, so whatever the command changed shows in the
    // list.
    refreshRemoteList();
    m_commandLine->clear();
}

void SitepushWindow::changePermissions()
{
    const auto entry = selectedEntry();
    // Needs a real entry whose permission field has at least 10 characters, such as "drwxr-xr-x".
    if (!entry || entry->name == QLatin1String("..") || entry->permissions.size() < 10)
        return;
    PermissionsDialog dialog(this);
    dialog.setBits(PermissionsDialog::bitsFromField(entry->permissions));
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return;
    const PermissionsDialog::Bits bits = dialog.bits();
    const QString mode = PermissionsDialog::octalMode(bits);
    // The reply is logged either way, in red when the server did not complete the command.
    const FtpReply reply = m_session->siteChmod(mode, FtpName(entry->rawName));
    const QString text = LogMarkup::escape(reply.text());
    addLog((reply.completed() ? QString() : QStringLiteral("<c:red>")) + QStringLiteral("Uprawnienia <b>") + mode
           + QStringLiteral("</b> dla <b>") + LogMarkup::escape(entry->name) + QStringLiteral("</b>: ") + text);
}

void SitepushWindow::uploadSelectedFile()
{
    const QString path = selectedLocalFile();
    if (!path.isEmpty())
        m_transfers->uploadFile(path);
    refreshRemoteList();
}

void SitepushWindow::uploadSelectedFolder()
{
    const QString local = selectedLocalPath();
    if (!m_session->connected() || local.isEmpty())
        return;
    // The upload goes into the session's current folder, with a trailing '/' added.
    QString remote = m_session->pwd();
    if (!remote.endsWith(u'/'))
        remote += u'/';
    m_transfers->uploadFolder(local, remote);
}

void SitepushWindow::showProgress(const QString& markupLine, qint64 fileSize)
{
    m_progressDialog->setLine(markupLine);
    m_progressDialog->setFileMaximum(fileSize);
    m_progressDialog->show();
    // Stays disabled until the dialog's closed signal or closeProgress enables it again.
    setEnabled(false);
}

void SitepushWindow::closeProgress()
{
    setEnabled(true);
    m_progressDialog->close();
}

void SitepushWindow::onTransferWork(FtpWorkMode, qint64 count)
{
    // The session's running count goes to the file bar.
    m_progressDialog->setFilePosition(count);
}

void SitepushWindow::onTransferEnd()
{
    // At the end of each call, the overall bar moves to the transfers' file counter.
    m_progressDialog->setOverallPosition(m_transfers->fileCounter());
}

void SitepushWindow::cancelTransfer()
{
    // Dropping the connection ends the waiting call; the window goes to not connected.
    m_session->disconnectFromHost();
    // Cancelled after the connection is dropped, so a walk stops at its next check instead of
    // starting another call.
    m_transfers->cancel();
    setEnabled(true);
    m_progressDialog->close();
}

// ---------------------------------------------------------------- the queue

QString SitepushWindow::closingQueuePath() { return DataPaths::under(QStringLiteral("dane\\ftp_kolejka.ini")); }

QList<QueueRow> SitepushWindow::queueRows() const
{
    QList<QueueRow> rows;
    for (int i = 0; i < m_queue->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_queue->topLevelItem(i);
        // Each row's kind comes back from KindRole, where addQueueItem stored it.
        rows.push_back({item->text(0), item->text(1), item->data(0, KindRole).toInt()});
    }
    return rows;
}

void SitepushWindow::setQueueRows(const QList<QueueRow>& rows)
{
    m_queue->clear();
    for (const QueueRow& r : rows)
        addQueueItem(r);
}

void SitepushWindow::addQueueItem(const QueueRow& row)
{
    auto* item = new QTreeWidgetItem(m_queue, {row.source, row.target});
    item->setData(0, KindRole, row.kind);
    // One picture for all rows of a kind: a queue may hold many thousand.
    if (m_queueIcons[0].isNull()) {
        m_queueIcons[0] = style()->standardIcon(QStyle::SP_ArrowUp);
        m_queueIcons[1] = style()->standardIcon(QStyle::SP_ArrowDown);
    }
    // Any kind other than Download shows the up arrow.
    item->setIcon(0, m_queueIcons[row.kind == QueueRow::Download ? 1 : 0]);
}

void SitepushWindow::queueSelectedFolder()
{
    const QString folder = selectedLocalPath();
    if (folder.isEmpty())
        return;
    // The upload target is the session's current folder at the moment of queuing.
    addQueueItem({folder, m_session->pwd(), QueueRow::Upload});
}

void SitepushWindow::queueSelectedFile()
{
    const QString file = selectedLocalFile();
    if (file.isEmpty())
        return;
    addQueueItem({file, m_session->pwd(), QueueRow::Upload});
}

void SitepushWindow::queueSelectedDownload()
{
    // Example: current folder "/www" becomes "/www/", and with entry "img" the source is
    // "/www/img".
    QString remote = m_session->pwd();
    if (!remote.endsWith(u'/'))
        remote += u'/';
    const auto entry = selectedEntry();
    const QString local = selectedLocalPath();
    // The ".." row cannot be queued, and a download needs a local folder to go into.
    if (!entry || local.isEmpty() || entry->name == QLatin1String(".."))
        return;
    addQueueItem({remote + entry->name, local, QueueRow::Download});
}

void SitepushWindow::removeQueueItem()
{
    QTreeWidgetItem* item = m_queue->currentItem();
    // Only a current row that is also selected is removed; deleting the item takes it out of the
    // tree.
    if (item && item->isSelected())
        delete item;
}

void SitepushWindow::openQueue()
{
    // A cancelled open leaves the queue as it is; any rows returned replace it.
    if (auto rows = m_queueRunner->open())
        setQueueRows(*rows);
}

void SitepushWindow::saveQueue() { m_queueRunner->save(queueRows()); }

void SitepushWindow::runQueue() { m_queueRunner->run(queueRows()); }

void SitepushWindow::fillSiteList()
{
    m_siteBox->clear();
    const QDir sites(DataPaths::data(QStringLiteral("projekty")));
    // Site names are the data folder's *.ini file names without their four-character extension,
    // sorted ignoring case.
    for (const QFileInfo& fi : sites.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        m_siteBox->addItem(fi.fileName().chopped(4));
    // No site is chosen until the user chooses one: the local folder stays as it is.
    m_siteBox->setCurrentIndex(-1);
}

void SitepushWindow::openSelectedSite()
{
    const QString name = m_siteBox->currentText();
    // A name that SafeName rejects is not opened.
    if (name.isEmpty() || !SafeName(name + QStringLiteral(".ini")))
        return;
    const IniFile site(QDir(DataPaths::data(QStringLiteral("projekty"))).filePath(name + QStringLiteral(".ini")));
    // The site's local folder comes from key "path" in section "prj"; an empty value leaves the
    // tree as it is.
    const QString path = site.readString(QStringLiteral("prj"), QStringLiteral("path"));
    if (!path.isEmpty())
        openLocalPath(path);
}

void SitepushWindow::publishSite()
{
    addLog(QStringLiteral("Trwa budowanie listy elementów serwisu"));
    const QString folder = selectedLocalPath();
    if (!folder.isEmpty()) {
        // Every entry of the selected folder, hidden and system ones too, becomes an upload row
        // targeting the current remote folder.
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& fi : entries)
            addQueueItem({QDir(folder).filePath(fi.fileName()), m_session->pwd(), QueueRow::Upload});
    }
    // The queue runs only on yes; the added rows stay in the queue either way.
    if (Prompt::instance().yesNo(this, QStringLiteral("Potrzebna zgoda:"), QStringLiteral("Czy mam rozpocząć wgrywanie serwisu?")))
        runQueue();
}

void SitepushWindow::showAbout()
{
    // The menu bar takes input during a listing (for "&Rozłącz"); the box waits.
    if (m_session->busy())
        return;
    Modal::exec(m_aboutDialog.get());
}

QString SitepushWindow::placementGroup() const { return kPlacementKey + QStringLiteral("\\frm_mainfrm"); }

void SitepushWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Placement is restored on the first show only.
    if (m_placementRestored)
        return;
    m_placementRestored = true;
    const QString geometry = m_store->readString(placementGroup(), QStringLiteral("geometry"));
    // When no geometry is stored, or it cannot be restored, the window is centred on its screen.
    if (geometry.isEmpty() || !restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()))) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    const QString layout = m_store->readString(placementGroup(), QStringLiteral("layout"));
    if (!layout.isEmpty())
        restoreState(QByteArray::fromBase64(layout.toLatin1()), kLayoutVersion);
    // The site chosen in the box opens its folder from the start.
    m_siteShown = true;
    runGuarded([this] { openSelectedSite(); });
}

void SitepushWindow::storePlacement()
{
    m_store->writeString(placementGroup(), QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    m_store->writeString(placementGroup(), QStringLiteral("layout"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
    QString error;
    // A write that fails is shown in the error box; the close still goes on.
    if (!m_store->flush(&error))
        ErrorBox::show(error);
}

void SitepushWindow::closeEvent(QCloseEvent* event)
{
    if (m_session->busy()) {
        // Not while a call is on the stack; the call would return into a dead window.
        event->ignore();
        return;
    }
    // Placement is stored before the queue, and each is guarded on its own, so a failure in one
    // does not stop the other.
    runGuarded([this] { storePlacement(); });
    // Written at every close; the next start begins with an empty queue all the same.
    runGuarded([this] {
        QString error;
        if (!QueueFile::save(closingQueuePath(), queueRows(), &error))
            ErrorBox::show(error);
    });
    // The progress dialog has no parent, so it is closed here rather than being left open after
    // the window closes.
    m_progressDialog->close();
    QMainWindow::closeEvent(event);
}
