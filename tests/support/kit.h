#pragma once

#include "platform/ui/scriptedprompt.h"

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class QWidget;

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "QByteArray(\"" << b.toStdString() << "\")"; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

// The test kit: scripted questions, temporary program folders, golden files
// and the peers' whereabouts. Every test executable gets it through
// suite_add_test, with its own main().
namespace Kit {

// The scripted prompt installed for the whole run. Every question a test
// does not script fails that test; expectations left over at the end of a
// test fail it too.
ScriptedPrompt& prompt();

// A copy of data/dane made once per executable, for tests that only read.
// ProgramDir points here at the start of every test.
QString programDir();
// A new copy for this test alone (for tests that write); ProgramDir is set to it.
QString freshProgramDir();
// A temporary folder for this test, removed when the test ends.
QString tempDir();
// A registry file of this test's own (inside tempDir()).
QString registryPath();

QString sourceDir(); // the project's sources
QString dataSourceDir(); // data/dane in the sources

// Compares with tests/<relativePath> in the sources; SUITE_UPDATE_GOLDEN=1 rewrites it.
void expectGolden(const QString& relativePath, const QByteArray& actual);

struct MySqlPeer {
    QString socket;
    int port = 0;
    bool available() const { return !socket.isEmpty() || port > 0; }
};
MySqlPeer mysql();

// Mouse input as the platform delivers it: at the top-level window, at the
// widget's position (its centre when pos is null), through the application's
// event filters, so Busy and popups see what a real mouse gives them, and a
// press on a row selects it as a user's does. No test hands a click straight
// to a widget with QTest::mouseClick(widget) and the like; QTest's mouse calls
// on a platform window (windowHandle()) are the same path and allowed.
void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
           QPoint pos = {});
void doubleClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                 QPoint pos = {});
void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
           QPoint pos = {});
void release(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
             QPoint pos = {});

// Keys as the platform delivers them: to the active window, which must be
// the widget's (waited for), and on to that window's focus widget through
// the shortcut map (Alt letters, Esc) and the application's event filters.
// A key the window decides goes this way (or to a windowHandle()), never
// straight to a widget with QTest::keyClick(widget), which skips which window
// is active and which of its widgets has the focus: Esc, Return, Enter, Tab,
// function keys, any Ctrl, Alt or Meta combination, a key chosen at run time
// and every key sequence. Straight to the widget whose own handling a test
// drives may go only typed text (QTest::keyClicks) and plain editing keys
// (characters, arrows, Home, End, PageUp, PageDown, Delete, Backspace,
// Insert, Space, alone or with Shift): the widget alone decides those, so
// the path does not change what they do. scripts/check-test-input holds
// every test to this.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Printable ASCII typed into the active window the same way.
void type(QWidget* widget, const QString& text);

// While it lives, no file this process writes may grow past `bytes`: a
// write past it fails with EFBIG (SIGXFSZ ignored), as on a full disk, for
// any user. Only the soft limit moves, and it comes back at the end. Set
// around the one save a test drives, so nothing else the test writes meets it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_soft = 0;
    void (*m_handler)(int) = nullptr;
};

// True when CI is set: a missing peer then fails instead of skipping.
bool inCi();

// A free TCP port on 127.0.0.1 (the port is released before returning).
int freeLoopbackPort();

// A server process for a test, stopped when this object dies.
class PeerProcess {
public:
    PeerProcess(const QString& program, const QStringList& arguments, const QString& workingDir = {});
    ~PeerProcess();
    // Waits until something listens on 127.0.0.1:port.
    bool waitForPort(int port, int timeoutMs = 60000);
    // For a peer started on port 0: waits for the line in which it names the
    // port it bound (the first capture of `announcement`) and returns it, 0
    // when it ends or stays silent. Nothing else can hold that port, unlike a
    // free port chosen before the peer starts.
    int waitForAnnouncedPort(const QRegularExpression& announcement, int timeoutMs = 60000);
    bool running() const;
    QString output();

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_seen;
};

} // namespace Kit

// Qt's QTRY_ macros report a failure to QtTest's own runner, which a
// GoogleTest test never hears of: a wait that runs out would pass. These
// wait the same way and fail the test. The default wait is longer than
// Qt's, for a busy machine.
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                               \
    do {                                                                                                      \
        EXPECT_TRUE(QTest::qWaitFor([&]() { return bool(expr); }, (timeout))) << "waited in vain for " #expr; \
    } while (0)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 10000)
#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                               \
    do {                                                                                   \
        if (!QTest::qWaitFor([&]() { return (actual) == (expected); }, (timeout))) {       \
            EXPECT_EQ(actual, expected) << "waited in vain for " #actual " == " #expected; \
        }                                                                                  \
    } while (0)
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 10000)

// A test whose peer is missing fails under CI and is skipped otherwise.
#define SUITE_REQUIRE_PEER(available, what)                    \
    do {                                                       \
        if (!(available)) {                                    \
            if (Kit::inCi())                                   \
                FAIL() << "peer missing under CI: " << (what); \
            else                                               \
                GTEST_SKIP() << "peer missing: " << (what);    \
        }                                                      \
    } while (0)
