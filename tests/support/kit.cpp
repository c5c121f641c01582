/*
 * Supplies the suite's shared machinery: scripted prompts and dialogs, a program folder copied
 * from the source data and shared by all tests, per-test scratch folders, golden-file checks,
 * mouse and key input sent through platform windows, child processes that act as network peers,
 * and a file-size limit. install must run before any test, and beginTest and endTest bracket each
 * test. endTest resets the recorders, fails on scripted answers left unused and discards the
 * per-test folders. State keeps the prompt pointer and owns the temporary folders, so their paths
 * stay valid until endTest clears them or the process ends.
 */
#include "tests/support/kit.h"

#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <sys/resource.h>

namespace Kit {

namespace {

// prompt does not own its object, because Prompt::install is handed that object.
struct State {
    ScriptedPrompt* prompt = nullptr;
    std::unique_ptr<QTemporaryDir> shared;
    QString sharedProgramDir;
    // The first entry is the folder that tempDir returns, and later entries are fresh program
    // folders; endTest removes all of them together.
    std::vector<std::unique_ptr<QTemporaryDir>> perTest;
};
State& state()
{
    // A function-local static is built on first use and lives until the process exits, so the
    // shared program folder outlasts every test.
    static State s;
    return s;
}

// std::filesystem rather than QFile::copy, which syncs every file to disk:
// a test's scratch copy needs no durability.
bool copyTree(const QString& from, const QString& to)
{
    namespace fs = std::filesystem;
    // Errors land in ec instead of throwing; a failed create_directories is left for the copy to
    // report.
    std::error_code ec;
    fs::create_directories(fs::path(to.toStdString()), ec);
    fs::copy(fs::path(from.toStdString()), fs::path(to.toStdString()),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        return false;
    // Copies keep the source's permissions, so owner write is added to every entry to let tests
    // change or delete read-only data; failures in this step are not reported.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(to.toStdString()), ec))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    return true;
}

QString makeProgramDir(const QString& root)
{
    const QString dir = root + QStringLiteral("/program");
    // Lays out program/dane from the source data and an empty program/temp.
    copyTree(dataSourceDir(), dir + QStringLiteral("/dane"));
    QDir().mkpath(dir + QStringLiteral("/temp"));
    return dir;
}

} // namespace

QString sourceDir()
{
    const QString env = qEnvironmentVariable("SUITE_SOURCE_DIR");
    // SUITE_SOURCE_DIR, when set, overrides the path built into the binary.
    return env.isEmpty() ? QStringLiteral(SUITE_SOURCE_DIR_DEFAULT) : env;
}

QString dataSourceDir() { return sourceDir() + QStringLiteral("/data/dane"); }

// Valid only after install has run; before that the pointer is null.
ScriptedPrompt& prompt() { return *state().prompt; }

QString programDir()
{
    State& s = state();
    // Built once per process on the first call, after which every test gets this same folder.
    if (s.sharedProgramDir.isEmpty()) {
        s.shared = std::make_unique<QTemporaryDir>();
        s.sharedProgramDir = makeProgramDir(s.shared->path());
    }
    return s.sharedProgramDir;
}

QString tempDir()
{
    State& s = state();
    if (s.perTest.empty())
        s.perTest.push_back(std::make_unique<QTemporaryDir>());
    // Created on the first call within a test and stays the same until endTest clears perTest.
    return s.perTest.front()->path();
}

QString freshProgramDir()
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString p = makeProgramDir(dir->path());
    // Calling tempDir first ensures that perTest.front() is the scratch folder and not this
    // program folder.
    tempDir(); // keep the per-test folder first in the list
    state().perTest.push_back(std::move(dir));
    // The program uses the fresh copy until endTest sets the shared folder back.
    ProgramDir::set(p);
    return p;
}

QString registryPath() { return tempDir() + QStringLiteral("/registry.ini"); }

void expectGolden(const QString& relativePath, const QByteArray& actual)
{
    const QString path = sourceDir() + QStringLiteral("/tests/") + relativePath;
    // When SUITE_UPDATE_GOLDEN is set, the actual bytes become the new golden file and nothing is
    // compared.
    if (qEnvironmentVariableIsSet("SUITE_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(actual);
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString()
                                             << " (run with SUITE_UPDATE_GOLDEN=1 to write it)";
    const QByteArray expected = f.readAll();
    // Comparing as std::string lets gtest print both texts on failure.
    EXPECT_EQ(expected.toStdString(), actual.toStdString()) << "golden file " << path.toStdString();
}

MySqlPeer mysql()
{
    MySqlPeer p;
    p.socket = qEnvironmentVariable("SUITE_TEST_MYSQL_SOCKET");
    // An unset or non-numeric port reads as 0.
    p.port = qEnvironmentVariableIntValue("SUITE_TEST_MYSQL_PORT");
    return p;
}

namespace {
enum class Mouse { Click,
                   DoubleClick,
                   Press,
                   Release };

void mouse(Mouse what, QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    ASSERT_TRUE(widget) << "no widget to click";
    QWidget* top = widget->window();
    // ASSERT in a void helper returns from it, so a failed check means no event is sent.
    ASSERT_TRUE(top->isVisible()) << "the window of " << widget->objectName().toStdString() << " is not shown";
    QWindow* handle = top->windowHandle();
    ASSERT_TRUE(handle) << "the window of " << widget->objectName().toStdString() << " has no platform window";
    // A user cannot click what is hidden (a page of a tab not chosen): the
    // click would land on whatever shows there.
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is not shown";
    // A null pos stands for the widget's centre; events go to the top-level window, so the point
    // is mapped into that window's coordinates.
    const QPoint at = widget->mapTo(top, pos.isNull() ? widget->rect().center() : pos);
    switch (what) {
    case Mouse::Click:
        QTest::mouseClick(handle, button, modifiers, at);
        break;
    case Mouse::DoubleClick:
        QTest::mouseDClick(handle, button, modifiers, at);
        break;
    case Mouse::Press:
        QTest::mousePress(handle, button, modifiers, at);
        break;
    case Mouse::Release:
        QTest::mouseRelease(handle, button, modifiers, at);
        break;
    }
}
} // namespace

void click(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    mouse(Mouse::Click, widget, button, modifiers, pos);
}

void doubleClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    mouse(Mouse::DoubleClick, widget, button, modifiers, pos);
}

void press(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    mouse(Mouse::Press, widget, button, modifiers, pos);
}

void release(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    mouse(Mouse::Release, widget, button, modifiers, pos);
}

namespace {
// The platform window that a user's keys would reach, once it is the active one.
QWindow* keyWindow(QWidget* widget)
{
    if (!widget) {
        ADD_FAILURE() << "no widget to type into";
        return nullptr;
    }
    QWidget* top = widget->window();
    if (!top->isVisible()) {
        ADD_FAILURE() << "the window of " << widget->objectName().toStdString() << " is not shown";
        return nullptr;
    }
    QWindow* handle = top->windowHandle();
    // Keys reach only the focus window, so this waits up to ten seconds for the window to become
    // active before any key is sent.
    if (!handle || !QTest::qWaitFor([handle] { return QGuiApplication::focusWindow() == handle; }, 10000)) {
        ADD_FAILURE() << "the window of " << widget->objectName().toStdString() << " never became active";
        return nullptr;
    }
    return handle;
}
} // namespace

void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWindow* handle = keyWindow(widget))
        QTest::keyClick(handle, key, modifiers);
}

void type(QWidget* widget, const QString& text)
{
    QWindow* handle = keyWindow(widget);
    if (!handle)
        return;
    // toLatin1 turns characters outside Latin-1 into '?', so only Latin-1 text is typed as
    // written.
    const QByteArray ascii = text.toLatin1();
    for (const char c : ascii) {
        // The window may go with a key (Esc, a button's letter).
        if (QGuiApplication::focusWindow() != handle)
            return;
        QTest::keyClick(handle, c);
    }
}

bool inCi() { return qEnvironmentVariableIsSet("CI"); }

int freeLoopbackPort()
{
    QTcpServer server;
    // Port 0 asks the system for any free port; 0 is returned when listening fails.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

PeerProcess::PeerProcess(const QString& program, const QStringList& arguments, const QString& workingDir)
    : m_process(std::make_unique<QProcess>())
{
    // Merged channels put stderr into the same stream that output() and waitForAnnouncedPort read.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDir.isEmpty())
        m_process->setWorkingDirectory(workingDir);
    m_process->start(program, arguments);
    // A failed start is not reported here; running() and the wait methods reveal it.
    m_process->waitForStarted(5000);
}

PeerProcess::~PeerProcess()
{
    // terminate comes first, then kill after three more seconds, so a peer that ignores terminate
    // cannot hang the suite.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

bool PeerProcess::waitForPort(int port, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Each round spends up to 200 ms connecting and then sleeps 50 ms; a peer that has exited ends
    // the wait at once with false.
    while (clock.elapsed() < timeoutMs) {
        if (m_process->state() == QProcess::NotRunning)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (probe.waitForConnected(200)) {
            probe.disconnectFromHost();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool PeerProcess::running() const { return m_process->state() != QProcess::NotRunning; }

int PeerProcess::waitForAnnouncedPort(const QRegularExpression& announcement, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // m_seen keeps all output read so far, so an announcement split across reads still
        // matches, and output() can show it later.
        m_seen += m_process->readAll();
        const QRegularExpressionMatch m = announcement.match(QString::fromLocal8Bit(m_seen));
        if (m.hasMatch())
            return m.captured(1).toInt();
        if (m_process->state() == QProcess::NotRunning || deadline.hasExpired())
            return 0;
        // Each wait lasts between 1 and 200 ms, so the deadline and the process state are checked
        // often.
        m_process->waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 200)));
    }
}

QString PeerProcess::output()
{
    m_seen += m_process->readAll();
    return QString::fromLocal8Bit(m_seen);
}

// Called by the kit's main and its listener.
void install()
{
    // An unexpected question or dialog is turned into a test failure.
    auto prompt = std::make_unique<ScriptedPrompt>([](const QString& msg) { ADD_FAILURE() << msg.toStdString(); });
    state().prompt = prompt.get();
    Prompt::install(std::move(prompt));
    Modal::installScripted([](const QString& msg) { ADD_FAILURE() << msg.toStdString(); });
    Shell::setRecording(true);
    // The recorder answers true to every start, so launches are reported as successful.
    Launcher::setRecorder([](const Launcher::Start&) { return true; });
}

void beginTest()
{
    ProgramDir::set(programDir());
    prompt().clearRecords();
    Shell::clearRecorded();
    Shell::setRecordedResult(true);
}

void endTest()
{
    // Scripted answers left unused mean the code under test skipped a question that the test
    // expected.
    const QStringList left = prompt().pending();
    if (!left.isEmpty())
        ADD_FAILURE() << "scripted questions never asked: " << left.join(QStringLiteral(", ")).toStdString();
    prompt().clearPending();
    const QStringList dialogs = Modal::pending();
    if (!dialogs.isEmpty())
        ADD_FAILURE() << "scripted dialogs never shown: " << dialogs.join(QStringLiteral(", ")).toStdString();
    Modal::clearPending();
    Launcher::setRecorder([](const Launcher::Start&) { return true; });
    // This deletes every per-test folder, fresh program folders included, which is why ProgramDir
    // is pointed back at the shared folder right after.
    state().perTest.clear();
    ProgramDir::set(programDir());
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // With SIGXFSZ ignored, writes past the limit fail with an error instead of killing the
    // process; the old handler is kept for the destructor.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r {};
    getrlimit(RLIMIT_FSIZE, &r);
    m_soft = r.rlim_cur;
    // Only the soft limit changes and the hard limit stays as it was.
    r.rlim_cur = rlim_t(bytes);
    if (setrlimit(RLIMIT_FSIZE, &r) != 0)
        ADD_FAILURE() << "setrlimit(RLIMIT_FSIZE) failed";
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit r {};
    getrlimit(RLIMIT_FSIZE, &r);
    // Restores the soft limit that was saved in the constructor, then the saved signal handler.
    r.rlim_cur = rlim_t(m_soft);
    setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, m_handler);
}

} // namespace Kit
