/*
 * Carries out the window's FTP transfers: one file each way, and three recursive walks that upload
 * a local tree, download a remote tree or delete one. Each walk starts with begin(), which clears
 * the cancel, stop, listing and replace-all flags and the counters, and ends with finish(), which
 * logs the totals and returns the failure count. Every error goes through fail(), which counts it
 * and writes a red log line unless the user cancelled. Remote walks move the session's current
 * folder with cwd into each folder and ".." back out, so that folder is shared state; once it is
 * lost, m_stopped halts the walk. Progress, log, prompts and list refreshes all go through the
 * TransferHost.
 */
#include "ftp/sitepush/sitetransfers.h"

#include "ftp/common/ftplog.h"
#include "ftp/common/ftpsession.h"
#include "ftp/common/remotepathmaker.h"
#include "ftp/sitepush/progressdialog.h"
#include "ftp/sitepush/transferhost.h"
#include "platform/core/datapaths.h"
#include "platform/ui/prompt.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProgressBar>

#include <algorithm>
#include <filesystem>

namespace {

// Names from the server or the disk pass through this before they are joined into log markup, so
// that their characters show as plain text.
QString esc(const QString& s) { return LogMarkup::escape(s); }

// What the replace question's buttons do: Esc answers "Nie", never "Zastąp wszystkie".
const QString kReplaceButtons = QStringLiteral("\n\nTak – zastępuje ten plik, Zastąp wszystkie – ten i każdy następny, Nie – pomija go.");

// Adds a slash only when the base lacks one: "/public" and "site/img" give "/public/site/img", and
// "/" and "site" give "/site".
QString joinRemote(const QString& base, const QString& relative)
{
    QString out = base;
    if (!out.endsWith(u'/'))
        out += u'/';
    return out + relative;
}

// A local tree in upload order: each folder's own files, then each
// sub-folder's content followed by the sub-folder itself; names sorted.
struct LocalItem {
    QString path;
    // For a file this is the folder that holds it, counted from the parent of the root and so
    // starting with the root's name, e.g. "site/img". For a folder item it is that folder's own
    // path.
    QString relativeFolder; // of the file, or the folder itself; "/"-separated
    QString name;
    // Stays 0 for folder items, so summing sizes over all items gives the bytes of the files
    // alone.
    qint64 size = 0;
    bool isFolder = false;
};

// Works in two passes over one listing sorted by name. Root "site" holding index.html and
// img/logo.png gives index.html ("site"), then logo.png ("site/img"), then the img folder item
// ("site/img"). Hidden and system entries are included, so dot files are uploaded too.
void collectLocal(const QString& folder, const QString& relative, QList<LocalItem>& out, int depth)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries)
        if (fi.isFile())
            out.push_back({fi.filePath(), relative, fi.fileName(), fi.size(), false});
    for (const QFileInfo& fi : entries) {
        // A linked folder could lead back into the tree.
        if (!fi.isDir() || fi.isSymLink() || depth >= SiteTransfers::kMaxDepth)
            continue;
        const QString sub = relative + u'/' + fi.fileName();
        collectLocal(fi.filePath(), sub, out, depth + 1);
        out.push_back({fi.filePath(), sub, fi.fileName(), 0, true});
    }
}

} // namespace

SiteTransfers::SiteTransfers(FtpSession& session, TransferHost& host)
    : m_session(session)
    , m_host(host)
{
}

SiteTransfers::~SiteTransfers() = default;

void SiteTransfers::fail(const QString& markup)
{
    // After "&Anuluj" the connection is gone: what fails then is not news.
    if (m_cancelled)
        return;
    // Each call counts as one failure, and finish() reports the total.
    ++m_failures;
    m_host.addLog(QStringLiteral("<c:red>") + markup);
}

void SiteTransfers::begin()
{
    // Each walk starts afresh, so a server that refused "LIST -a" in an earlier walk is asked
    // again.
    m_cancelled = false;
    m_bareListing = false;
    m_stopped = false;
    m_replaceAll = false;
    m_fileCounter = 0;
    m_failures = 0;
}

int SiteTransfers::finish()
{
    // The cancel line comes first, so a cancelled walk reports the interruption before any earlier
    // failures.
    if (m_cancelled)
        m_host.addLog(QStringLiteral("<c:red>Przerwano na życzenie użytkownika"));
    if (m_failures > 0)
        m_host.addLog(QStringLiteral("<c:red>Operacja zakończona z błędami: ") + QString::number(m_failures));
    return m_failures;
}

SiteTransfers::Replace SiteTransfers::askReplace(const QString& caption, const QString& text)
{
    // The progress window stays usable while the main window is disabled.
    ProgressDialog& progress = m_host.progress();
    QWidget* parent = progress.isVisible() ? &progress : m_host.dialogParent();
    // Anything other than Yes or YesToAll, including Esc, maps to Replace::No.
    const auto b = Prompt::instance().yesNoReplaceAll(parent, caption, text);
    if (b == QMessageBox::YesToAll)
        return Replace::All;
    return b == QMessageBox::Yes ? Replace::Yes : Replace::No;
}

bool SiteTransfers::safeRemoteName(const ListingEntry& entry)
{
    // The shown name goes through SafeName. The raw name is also checked for '/' and '\\', because
    // it is passed unchanged to cwd, RETR and DELE, and a separator there could reach outside the
    // folder being walked.
    if (SafeName(entry.name) && !entry.rawName.contains('/') && !entry.rawName.contains('\\'))
        return true;
    fail(QStringLiteral("Niedozwolona nazwa z serwera <b>") + esc(entry.name) + QStringLiteral("</b> – pominięto"));
    return false;
}

// A listing error is logged once and returns an empty list, so the caller treats the folder as
// empty. Lines that do not parse are dropped without a log line.
QList<ListingEntry> SiteTransfers::listEntries()
{
    QList<ListingEntry> out;
    QList<QByteArray> lines;
    try {
        // A walk needs every file: many UNIX servers show dot files (a
        // site's .htaccess) only to "LIST -a". One that refuses the option
        // gets the bare LIST for the rest of the walk.
        bool listed = false;
        // Only an FtpReplyError, the server refusing the option, switches to the bare LIST. Any
        // other FtpError reaches the outer catch and fails the listing.
        if (!m_bareListing && m_session.system().startsWith(QLatin1String("UNIX"), Qt::CaseInsensitive)) {
            try {
                lines = m_session.listRaw(QStringLiteral("-a"));
                listed = true;
            } catch (const FtpReplyError&) {
                m_bareListing = true;
            }
        }
        if (!listed)
            lines = m_session.listRaw();
    } catch (const FtpError& e) {
        fail(QStringLiteral("Błąd listowania folderu: ") + esc(e.message()));
        return out;
    }
    const auto decode = [this](const QByteArray& b) { return m_session.decode(b); };
    for (const QByteArray& line : std::as_const(lines))
        if (auto e = ParseListingBytes(line, decode); e && e->rawName != "." && e->rawName != "..")
            out.push_back(*e);
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator compares without regard to case. The stable sort keeps the server's order for
    // names that compare equal.
    std::stable_sort(out.begin(), out.end(), [&](const ListingEntry& a, const ListingEntry& b) {
        return order.compare(a.name, b.name) < 0;
    });
    return out;
}

bool SiteTransfers::retrieveInto(const ListingEntry& entry, const QString& target, bool replacing)
{
    // Into a new file beside the target, renamed over it only once the whole
    // file has arrived: a failed or cancelled transfer leaves the old file as
    // it was and nothing under the final name. (Not synced to disk file by
    // file, as a save is: a walk of thousands of files would spend its time
    // waiting on the disk.)
    const QFileInfo info(target);
    QFile file;
    // Tries ".a.txt.part", then ".a.txt.1.part", up to ".a.txt.99.part", for a target "a.txt".
    // NewOnly refuses a name that already exists, and only that case moves on to the next number;
    // any other open failure ends the loop at once.
    for (int n = 0; n < 100 && !file.isOpen(); ++n) {
        file.setFileName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                         + (n ? QStringLiteral(".%1.part").arg(n) : QStringLiteral(".part")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            break;
    }
    if (!file.isOpen()) {
        fail(QStringLiteral("Nie można zapisać pliku <b>") + esc(target) + QStringLiteral("</b>: ") + esc(file.errorString()));
        return false;
    }
    // Deletes the part file on every return before keep is set, including a failed RETR, flush or
    // rename.
    struct RemoveUnlessKept {
        QFile& f;
        bool keep = false;
        ~RemoveUnlessKept()
        {
            if (!keep)
                f.remove();
        }
    } part {file};
    try {
        m_session.setTransferType(FtpTransferType::Binary);
        m_session.retrieve(FtpName(entry.rawName), file, entry.size);
    } catch (const FtpError& e) {
        fail(QStringLiteral("Błąd pobierania pliku <b>") + esc(entry.name) + QStringLiteral("</b>: ") + esc(e.message()));
        return false;
    }
    // A file replaced keeps its permissions.
    if (replacing && info.exists())
        file.setPermissions(info.permissions());
    std::error_code error;
    // Flushing first puts the buffered bytes in the part file before it takes the final name. The
    // comma expression runs the rename and then tests its error code.
    if (!file.flush()
        || (std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(), QFile::encodeName(target).toStdString(), error),
            error)) {
        // An error code set by the rename explains the failure. Otherwise the flush failed, and
        // QFile's own message is used.
        const QString why = error ? QString::fromStdString(error.message()) : file.errorString();
        fail(QStringLiteral("Nie można zapisać pliku <b>") + esc(target) + QStringLiteral("</b>: ") + esc(why));
        return false;
    }
    file.close();
    part.keep = true;
    return true;
}

// The name is relative to the session's current remote folder. Binary type is set before every
// STOR, so files go byte for byte.
bool SiteTransfers::storeFrom(const QString& localPath, const QString& remoteName)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Nie można odczytać pliku <b>") + esc(localPath) + QStringLiteral("</b>: ") + esc(file.errorString()));
        return false;
    }
    try {
        m_session.setTransferType(FtpTransferType::Binary);
        m_session.store(remoteName, file);
    } catch (const FtpError& e) {
        fail(QStringLiteral("Błąd wgrywania pliku <b>") + esc(remoteName) + QStringLiteral("</b>: ") + esc(e.message()));
        return false;
    }
    return true;
}

bool SiteTransfers::downloadFile(const ListingEntry& entry, const QString& localFolder)
{
    // A cancel ends the command it was given in, not the ones after it.
    m_cancelled = false;
    m_host.addLog(QStringLiteral("Pobieranie pliku <b>") + esc(entry.name));
    if (!safeRemoteName(entry))
        return false;
    // An empty path or one that is not a folder fails before anything is sent to the server.
    if (localFolder.isEmpty() || !QFileInfo(localFolder).isDir()) {
        fail(QStringLiteral("Nie wybrano folderu lokalnego"));
        return false;
    }
    const QString target = QDir(localFolder).filePath(entry.name);
    const QFileInfo existing(target);
    // isSymLink catches a dangling link, for which exists() reports false because it follows the
    // link.
    if (existing.exists() || existing.isSymLink()) {
        fail(QStringLiteral("Plik <b>") + esc(entry.name) + QStringLiteral("</b> już istnieje w folderze lokalnym – pominięto"));
        return false;
    }
    // Progress is shown only around the transfer itself, and it is closed whether the transfer
    // succeeds or fails.
    m_host.showProgress(QStringLiteral("Pobieranie pliku: <b>") + esc(entry.name), entry.size);
    const bool ok = retrieveInto(entry, target, false);
    m_host.closeProgress();
    if (ok)
        m_host.addLog(QStringLiteral("Pobrano 100% zasobu"));
    return ok;
}

bool SiteTransfers::uploadFile(const QString& localPath)
{
    m_cancelled = false;
    const QFileInfo info(localPath);
    m_host.addLog(QStringLiteral("Wgrywanie pliku <b>") + esc(info.fileName()));
    m_host.showProgress(QStringLiteral("Wgrywanie pliku: <b>") + esc(info.fileName()), info.size());
    // No replace question is asked: a file of that name in the current remote folder is
    // overwritten.
    const bool ok = storeFrom(localPath, info.fileName());
    m_host.closeProgress();
    if (ok)
        m_host.addLog(QStringLiteral("Wgrano 100% zasobu"));
    return ok;
}

// ---------------------------------------------------------------- upload

int SiteTransfers::uploadFolder(const QString& localFolder, const QString& remoteFolder)
{
    // The whole local tree is collected before anything is sent, so the overall bar knows its
    // maximum, folder items included.
    begin();
    m_host.addLog(QStringLiteral("Przygotowanie do wgrywania folderu"));
    // cleanPath drops a trailing slash, so "C:/www/site/" gives the root name "site", and files
    // land under remoteFolder + "/site/...".
    QString root = QDir::cleanPath(localFolder);
    const QString rootName = QFileInfo(root).fileName();
    QList<LocalItem> items;
    collectLocal(root, rootName, items, 0);
    m_folderByteTotal = 0;
    for (const LocalItem& i : std::as_const(items))
        m_folderByteTotal += i.size;

    ProgressDialog& progress = m_host.progress();
    m_host.showProgress(QStringLiteral("Wgrywanie folderu: <b>") + esc(localFolder), 0);
    progress.setOverallMaximum(items.size());
    progress.overallBar->show();

    RemotePathMaker folders(m_session);
    QSet<QString> refused;
    QHash<QString, QSet<QString>> remoteNames; // lower case, per folder entered
    for (const LocalItem& item : std::as_const(items)) {
        // The counter advances for folder items and skipped files too, so the overall position
        // ends at items.size().
        ++m_fileCounter;
        if (halted())
            break;
        progress.setOverallPosition(m_fileCounter);
        // A remote folder is made for the files it gets: an empty local one makes none.
        if (item.isFolder)
            continue;
        const QString remoteDir = joinRemote(remoteFolder, item.relativeFolder);
        // Files of a refused folder count as failures without another try or log line. Three files
        // there give one red line and three failures.
        if (refused.contains(remoteDir)) {
            ++m_failures;
            continue;
        }
        if (!folders.enter(remoteDir)) {
            refused.insert(remoteDir);
            fail(QStringLiteral("Nie można wejść do folderu <b>") + esc(remoteDir) + QStringLiteral("</b>: ")
                 + esc(folders.lastError()) + QStringLiteral(" – jego pliki pominięto"));
            continue;
        }
        if (!remoteNames.contains(remoteDir)) {
            // A folder this walk made is empty: no listing to ask for.
            QSet<QString> names;
            if (!folders.made(remoteDir))
                for (const ListingEntry& e : listEntries())
                    names.insert(e.name.toLower());
            remoteNames.insert(remoteDir, names);
        }
        QSet<QString>& names = remoteNames[remoteDir];
        progress.setLine(QStringLiteral("Wgrywanie folderu: <b>") + esc(localFolder) + QStringLiteral("</b><br>plik <b>")
                         + esc(item.name));
        progress.setFileMaximum(item.size);
        m_host.addLog(QStringLiteral("Wgrywanie pliku <b>") + esc(item.name));
        // Names are compared in lower case, so a local "Index.html" meets a remote "index.html".
        // Because each stored name is added to the set, a later "a.txt" after "A.txt" in the same
        // folder also asks.
        if (!m_replaceAll && names.contains(item.name.toLower())) {
            const Replace r = askReplace(QStringLiteral("Zastąpić?"),
                                         QStringLiteral("Plik ") + item.name
                                             + QStringLiteral(" jest już na serwerze, zastąpić?") + kReplaceButtons);
            if (r == Replace::No)
                continue;
            if (r == Replace::All)
                m_replaceAll = true;
        }
        // A plain replacing STOR: the server's copy is never deleted first.
        if (storeFrom(item.path, item.name))
            names.insert(item.name.toLower());
    }
    try {
        // Returns the session to the server root before the remote list is refreshed, since the
        // walk leaves it in the last folder entered.
        m_session.cwd(QStringLiteral("/"));
    } catch (const FtpError&) {
        // Quiet, as after a cancel.
    }
    m_host.closeProgress();
    m_host.refreshRemoteList();
    return finish();
}

// ---------------------------------------------------------------- download

int SiteTransfers::downloadFolder(const ListingEntry& folder, const QString& localBase, bool survey)
{
    begin();
    if (localBase.isEmpty() || !QFileInfo(localBase).isDir()) {
        fail(QStringLiteral("Nie wybrano folderu lokalnego"));
        return finish();
    }
    QString start;
    try {
        // The starting folder is kept so that the session can be sent back there after the walk,
        // wherever the walk stopped.
        start = m_session.pwd();
    } catch (const FtpError& e) {
        fail(QStringLiteral("Błąd: ") + esc(e.message()));
        return finish();
    }
    m_folderFileCount = 0;
    m_folderByteTotal = 0;
    ProgressDialog& progress = m_host.progress();
    // The survey is a separate walk that only counts files and bytes. Without it m_folderFileCount
    // stays 0 and the overall bar stays hidden.
    if (survey) {
        m_host.addLog(QStringLiteral("Budowanie listy plików do kopiowania <b>Czekaj ..."));
        surveyTree(folder, 0);
        // The survey may stop deep in the tree when a cwd fails, so the session is sent back to
        // the start before the download walk begins.
        m_host.changeFolderPath(start + u'/');
    }
    m_host.showProgress(QStringLiteral("Pobieranie folderu: <b></b>"), 0);
    progress.setOverallMaximum(m_folderFileCount);
    progress.setOverallPosition(0);
    if (survey)
        progress.overallBar->show();
    downloadTree(folder, localBase, 0);
    m_host.closeProgress();
    m_host.changeFolderPath(start + u'/');
    m_host.refreshRemoteList();
    return finish();
}

bool SiteTransfers::surveyTree(const ListingEntry& folder, int depth)
{
    // Failures here are quiet: the survey only counts, and the download walk reports the same
    // folders. Links and special entries are not counted.
    if (halted() || depth > kMaxDepth || !SafeName(folder.name))
        return false;
    try {
        m_session.cwd(FtpName(folder.rawName));
    } catch (const FtpError&) {
        return false;
    }
    for (const ListingEntry& e : listEntries()) {
        if (e.kind == ListingEntry::Kind::File) {
            m_folderByteTotal += e.size;
            ++m_folderFileCount;
        } else if (e.kind == ListingEntry::Kind::Folder) {
            surveyTree(e, depth + 1);
        }
    }
    try {
        m_session.cwd(QStringLiteral(".."));
    } catch (const FtpError&) {
        return false;
    }
    return true;
}

void SiteTransfers::downloadTree(const ListingEntry& folder, const QString& localParent, int depth)
{
    if (halted())
        return;
    if (!safeRemoteName(folder))
        return;
    if (depth > kMaxDepth) {
        fail(QStringLiteral("Zbyt wiele poziomów folderów – pominięto <b>") + esc(folder.name));
        return;
    }
    // An existing local folder is reused, so a download into it merges with its contents.
    const QString localDir = QDir(localParent).filePath(folder.name);
    const QFileInfo local(localDir);
    // Never through a link: it could lead out of the chosen folder.
    if (local.isSymLink() || (local.exists() && !local.isDir())) {
        fail(QStringLiteral("W miejscu folderu <b>") + esc(localDir) + QStringLiteral("</b> jest plik lub dowiązanie – pominięto"));
        return;
    }
    try {
        m_session.cwd(FtpName(folder.rawName));
    } catch (const FtpError& e) {
        fail(QStringLiteral("Nie można wejść do folderu <b>") + esc(folder.name) + QStringLiteral("</b>: ") + esc(e.message()));
        return;
    }
    // When mkdir fails after the cwd, the walk still falls through to the cwd "..", so the
    // server's place stays in step with the recursion.
    if (!local.exists() && !QDir().mkdir(localDir))
        fail(QStringLiteral("Nie można utworzyć folderu lokalnego <b>") + esc(localDir));
    else {
        for (const ListingEntry& e : listEntries()) {
            if (halted())
                break;
            switch (e.kind) {
            case ListingEntry::Kind::File:
                downloadFolderFile(e, localDir);
                break;
            case ListingEntry::Kind::Folder:
                downloadTree(e, localDir, depth + 1);
                break;
            case ListingEntry::Kind::Link:
            case ListingEntry::Kind::Other:
                m_host.addLog(QStringLiteral("Pominięto dowiązanie lub plik specjalny <b>") + esc(e.name));
                break;
            }
        }
    }
    try {
        m_session.cwd(QStringLiteral(".."));
    } catch (const FtpError& e) {
        // Lost our place on the server: going on would write the wrong files.
        fail(QStringLiteral("Nie można wrócić do folderu nadrzędnego: ") + esc(e.message()));
        m_stopped = true;
    }
}

void SiteTransfers::downloadFolderFile(const ListingEntry& file, const QString& localFolder)
{
    if (halted() || !safeRemoteName(file))
        return;
    // Incremented before the link, folder and replace checks, so files skipped by those still move
    // the overall bar.
    ++m_fileCounter;
    const QString count = QString::number(m_fileCounter);
    m_host.addLog(QStringLiteral("Pobieranie folderu: <b></b>, plik <b>") + esc(file.name) + QStringLiteral("</b>, <c:red>") + count);
    ProgressDialog& progress = m_host.progress();
    progress.setLine(QStringLiteral("Pobieranie folderu: <b></b><br>plik <b>") + esc(file.name) + QStringLiteral("</b>, ") + count);
    progress.setFileMaximum(file.size);
    progress.setOverallPosition(m_fileCounter);
    const QString target = QDir(localFolder).filePath(file.name);
    // One look at the target, not following a link (a walk asks it of every file).
    std::error_code error;
    // symlink_status does not follow links. Its error code is not checked: a failed lookup reports
    // none or not_found, and both count as no file there.
    const auto existing = std::filesystem::symlink_status(QFile::encodeName(target).toStdString(), error).type();
    if (existing == std::filesystem::file_type::symlink || existing == std::filesystem::file_type::directory) {
        fail(QStringLiteral("W miejscu pliku <b>") + esc(target) + QStringLiteral("</b> jest folder lub dowiązanie – pominięto"));
        return;
    }
    // Any type other than none, not_found, symlink or directory counts as a file to replace, whose
    // permissions the new one keeps.
    const bool replacing = existing != std::filesystem::file_type::not_found && existing != std::filesystem::file_type::none;
    if (replacing && !m_replaceAll) {
        const Replace r = askReplace(QStringLiteral("Pytanie:"), QStringLiteral("Plik \"") + file.name + QStringLiteral("\" już istnieje. Nadpisać?") + kReplaceButtons);
        if (r == Replace::No)
            return;
        if (r == Replace::All)
            m_replaceAll = true;
    }
    // Failures are counted inside retrieveInto, so the result is not needed here.
    retrieveInto(file, target, replacing);
}

// ---------------------------------------------------------------- delete

int SiteTransfers::deleteFolder(const ListingEntry& folder)
{
    begin();
    QString start;
    try {
        start = m_session.pwd();
    } catch (const FtpError& e) {
        fail(QStringLiteral("Błąd: ") + esc(e.message()));
        return finish();
    }
    m_host.showProgress(QStringLiteral("Usuwanie folderu: <b>") + esc(folder.name), 0);
    m_host.addLog(QStringLiteral("Usuwanie folderu <b>") + esc(folder.name));
    // The same start folder is restored afterwards, as in downloadFolder.
    deleteTree(folder, 0);
    m_host.closeProgress();
    m_host.changeFolderPath(start + u'/');
    m_host.refreshRemoteList();
    return finish();
}

void SiteTransfers::deleteTree(const ListingEntry& folder, int depth)
{
    if (halted() || !safeRemoteName(folder))
        return;
    if (depth > kMaxDepth) {
        fail(QStringLiteral("Zbyt wiele poziomów folderów – pominięto <b>") + esc(folder.name));
        return;
    }
    try {
        m_session.cwd(FtpName(folder.rawName));
    } catch (const FtpError& e) {
        fail(QStringLiteral("Nie można wejść do folderu <b>") + esc(folder.name) + QStringLiteral("</b>: ") + esc(e.message()));
        return;
    }
    // Contents go first and the folder last, because RMD needs an empty folder. After a failed
    // listing the RMD below is still tried and then fails with its own log line.
    for (const ListingEntry& e : listEntries()) {
        if (halted())
            break;
        if (e.kind == ListingEntry::Kind::Folder) {
            deleteTree(e, depth + 1);
            continue;
        }
        // A link goes as itself; what it points to is never entered.
        try {
            m_session.dele(FtpName(e.rawName));
        } catch (const FtpError& err) {
            fail(QStringLiteral("Nie można usunąć <b>") + esc(e.name) + QStringLiteral("</b>: ") + esc(err.message()));
        }
    }
    try {
        m_session.cwd(QStringLiteral(".."));
    } catch (const FtpError& e) {
        fail(QStringLiteral("Nie można wrócić do folderu nadrzędnego: ") + esc(e.message()));
        // The RMD is skipped, because from an unknown folder the folder's name could match a
        // different folder.
        m_stopped = true;
        return;
    }
    try {
        m_session.rmd(FtpName(folder.rawName));
    } catch (const FtpError& e) {
        fail(QStringLiteral("Nie można usunąć folderu <b>") + esc(folder.name) + QStringLiteral("</b>: ") + esc(e.message()));
    }
}
