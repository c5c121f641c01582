/*
 * Runs pyftpdlib as a child process for one test. The constructor draws a random user and
 * password. python() looks once per process for an interpreter that can import pyftpdlib. start()
 * launches the server script with the options set before it, then waits for the script to print
 * the port it bound. The password goes to the child through an environment variable rather than
 * through its arguments.
 */
#include "tests/ftp/pyftpserver.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

// Draws length characters from the set below; sizeof letters - 1 leaves out the terminating NUL,
// so only listed characters can come out.
QString randomWord(int length)
{
    static const char letters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return out;
}

// True only when the interpreter runs the import and exits normally with code 0 within ten
// seconds; an interpreter that fails to start or hangs counts as unable.
bool canImport(const QString& python)
{
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

PyFtpServer::PyFtpServer(int throttleBytesPerSecond)
    : m_throttle(throttleBytesPerSecond)
    , m_user(QStringLiteral("u") + randomWord(8))
    , m_password(randomWord(16))
{
}

PyFtpServer::~PyFtpServer() = default;

QString PyFtpServer::python()
{
    // Debian's interpreter first: a python3 earlier on PATH may not see
    // the system's packages.
    static const QString found = [] {
        // The static lambda runs once, so the ten-second probes happen at most once per process;
        // an empty result is remembered as well, and later calls return it without probing again.
        QStringList candidates {QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty())
            candidates << onPath;
        for (const QString& c : candidates)
            if (canImport(c))
                return c;
        return QString();
    }();
    return found;
}

bool PyFtpServer::start()
{
    const QString py = python();
    // Fails before starting anything when no interpreter has pyftpdlib or the temporary root
    // folder could not be created.
    if (py.isEmpty() || !m_root.isValid())
        return false;
    const QString script = Kit::sourceDir() + QStringLiteral("/tests/ftp/ftpserver.py");
    // Port 0: the server binds a free one and names it.
    QStringList args {script, QStringLiteral("0"), m_user, m_root.path(), QStringLiteral("--deadline"),
                      QStringLiteral("240")};
    if (m_throttle > 0)
        args << QStringLiteral("--throttle") << QString::number(m_throttle);
    if (m_endlessListings)
        args << QStringLiteral("--endless-listing");
    if (m_hideDotFiles)
        args << QStringLiteral("--hide-dot-files");
    if (m_refuseListOptions)
        args << QStringLiteral("--refuse-list-options");
    // The password is in this process's environment only while the PeerProcess is constructed, and
    // it is removed right after.
    qputenv("FTP_TEST_PASSWORD", m_password.toUtf8());
    m_process = std::make_unique<Kit::PeerProcess>(py, args);
    qunsetenv("FTP_TEST_PASSWORD");
    static const QRegularExpression announcement(QStringLiteral("listening on (\\d+)"));
    // Success is reported only for a port above 0 taken from the line matching the pattern.
    m_port = m_process->waitForAnnouncedPort(announcement);
    return m_port > 0;
}
