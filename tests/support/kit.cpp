#include "tests/support/kit.h"

#include "platform/datapaths.h"
#include "platform/launcher.h"
#include "platform/modal.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace Kit {

namespace {

struct State {
    ScriptedPrompt* prompt = nullptr;
    std::unique_ptr<QTemporaryDir> shared;
    QString sharedProgramDir;
    std::vector<std::unique_ptr<QTemporaryDir>> perTest;
};
State& state()
{
    static State s;
    return s;
}

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString rel = QDir(from).relativeFilePath(it.filePath());
        const QString target = to + QLatin1Char('/') + rel;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(it.filePath(), target))
                return false;
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return true;
}

QString makeProgramDir(const QString& root)
{
    const QString dir = root + QStringLiteral("/program");
    copyTree(dataSourceDir(), dir + QStringLiteral("/dane"));
    QDir().mkpath(dir + QStringLiteral("/temp"));
    return dir;
}

} // namespace

QString sourceDir()
{
    const QString env = qEnvironmentVariable("SUITE_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(SUITE_SOURCE_DIR_DEFAULT) : env;
}

QString dataSourceDir() { return sourceDir() + QStringLiteral("/data/dane"); }

ScriptedPrompt& prompt() { return *state().prompt; }

QString programDir()
{
    State& s = state();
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
    return s.perTest.front()->path();
}

QString freshProgramDir()
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString p = makeProgramDir(dir->path());
    tempDir(); // keep the per-test folder first in the list
    state().perTest.push_back(std::move(dir));
    ProgramDir::set(p);
    return p;
}

QString registryPath() { return tempDir() + QStringLiteral("/registry.ini"); }

void expectGolden(const QString& relativePath, const QByteArray& actual)
{
    const QString path = sourceDir() + QStringLiteral("/tests/") + relativePath;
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
    EXPECT_EQ(expected.toStdString(), actual.toStdString()) << "golden file " << path.toStdString();
}

MySqlPeer mysql()
{
    MySqlPeer p;
    p.socket = qEnvironmentVariable("SUITE_TEST_MYSQL_SOCKET");
    p.port = qEnvironmentVariableIntValue("SUITE_TEST_MYSQL_PORT");
    return p;
}

bool inCi() { return qEnvironmentVariableIsSet("CI"); }

int freeLoopbackPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

PeerProcess::PeerProcess(const QString& program, const QStringList& arguments, const QString& workingDir)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDir.isEmpty())
        m_process->setWorkingDirectory(workingDir);
    m_process->start(program, arguments);
    m_process->waitForStarted(5000);
}

PeerProcess::~PeerProcess()
{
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

QString PeerProcess::output() { return QString::fromLocal8Bit(m_process->readAll()); }

// Called by the kit's main and its listener.
void install()
{
    auto prompt = std::make_unique<ScriptedPrompt>([](const QString& msg) { ADD_FAILURE() << msg.toStdString(); });
    state().prompt = prompt.get();
    Prompt::install(std::move(prompt));
    Modal::installScripted([](const QString& msg) { ADD_FAILURE() << msg.toStdString(); });
    Shell::setRecording(true);
    Launcher::setRecorder([](const Launcher::Start&) { return true; });
}

void beginTest()
{
    ProgramDir::set(programDir());
    prompt().clearRecords();
    Shell::clearRecorded();
}

void endTest()
{
    const QStringList left = prompt().pending();
    if (!left.isEmpty())
        ADD_FAILURE() << "scripted questions never asked: " << left.join(QStringLiteral(", ")).toStdString();
    prompt().clearPending();
    const QStringList dialogs = Modal::pending();
    if (!dialogs.isEmpty())
        ADD_FAILURE() << "scripted dialogs never shown: " << dialogs.join(QStringLiteral(", ")).toStdString();
    Modal::clearPending();
    Launcher::setRecorder([](const Launcher::Start&) { return true; });
    state().perTest.clear();
    ProgramDir::set(programDir());
}

} // namespace Kit
