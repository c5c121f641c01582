// Entering and making remote folders during one folder transfer, against the
// real server: what goes on the wire, and where the server ends up.
#include "ftp/common/ftpsession.h"
#include "ftp/common/remotepathmaker.h"
#include "tests/ftp/pyftpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PathMaker : public testing::Test {
protected:
    void open(PyFtpServer& server)
    {
        FtpTimeouts t;
        t.connectMs = 5000;
        t.replyMs = 10000;
        session.setTimeouts(t);
        session.setPassive(true);
        session.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
        session.login(server.user(), server.password());
        QObject::connect(&session, &FtpSession::protocolLine, [this](const QString& line) {
            if (line.startsWith(QStringLiteral("Sent: ")))
                sent << line.mid(6).chopped(5); // without "<EOL>"
        });
    }
    // The commands sent since the last call.
    QStringList take() { return std::exchange(sent, {}); }

    FtpSession session;
    QStringList sent;
};

TEST_F(PathMaker, entersFromTheDeepestFolderKnownAndMakesWithoutAskingInsideAFolderItMade)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    ASSERT_TRUE(QDir(server.root()).mkpath(QStringLiteral("www/old")));
    QFile file(server.root() + QStringLiteral("/www/plik"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    open(server);
    RemotePathMaker folders(session);

    const struct {
        const char* path;
        bool entered;
        QStringList wire;
    } steps[] = {
        // "old" exists; "nowy z ą" does not, so nothing can be inside it yet.
        {"/www/old/nowy z ą/b", true, {"CWD /", "CWD www", "CWD old", "CWD nowy z ą", "MKD nowy z ą", "CWD nowy z ą", "MKD b", "CWD b"}},
        {"/www/old/nowy z ą/b", true, {}},
        // A sibling: from the parent, entered before, in one step.
        {"/www/old/nowy z ą/c", true, {"CWD /www/old/nowy z ą", "MKD c", "CWD c"}},
        {"/www/old/", true, {"CWD /www/old"}},
        {"/www/old/d", true, {"CWD d", "MKD d", "CWD d"}},
        // A file stands where the folder should: refused, the place forgotten.
        {"/www/plik", false, {"CWD /www", "CWD plik", "MKD plik", "CWD plik"}},
        {"/www/old/nowy z ą/b", true, {"CWD /www/old/nowy z ą/b"}},
    };
    for (const auto& s : steps) {
        const QString path = QString::fromUtf8(s.path);
        EXPECT_EQ(folders.enter(path), s.entered) << s.path;
        EXPECT_EQ(take(), s.wire) << s.path;
        if (s.entered) {
            EXPECT_EQ(session.pwd(), QDir::cleanPath(path)) << s.path;
            take();
        } else {
            EXPECT_TRUE(folders.current().isEmpty());
            EXPECT_FALSE(folders.lastError().isEmpty());
        }
    }
    EXPECT_TRUE(QFileInfo(server.root() + QStringLiteral("/www/old/nowy z ą/c")).isDir());
    EXPECT_TRUE(QFileInfo(server.root() + QStringLiteral("/www/plik")).isFile());
    EXPECT_TRUE(folders.made(QStringLiteral("/www/old/nowy z ą")));
    EXPECT_TRUE(folders.made(QStringLiteral("/www/old/nowy z ą/b/")));
    EXPECT_FALSE(folders.made(QStringLiteral("/www/old")));
    EXPECT_TRUE(folders.entered(QStringLiteral("/www/old")));
    EXPECT_FALSE(folders.entered(QStringLiteral("/www/plik")));
}

} // namespace
