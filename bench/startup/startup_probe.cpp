// Preloaded into a program the start-up benchmark launches (LD_PRELOAD), so
// that kestrune and the bare window are measured by the same code and
// neither carries a hook of its own. It does nothing unless
// STARTUP_PROBE_REPORT names the report file.
//
// It notes, on the monotonic clock the benchmark started its own clock on:
//  - the first top-level window painted and flushed (a splash counts),
//  - the main window painted and flushed,
//  - the moment the program then went idle (nothing queued, and no other
//    thread of it at work that would post more), and the CPU time it had
//    used by then (its main thread's, and all threads'),
// then, a second later and idle again, the resident memory. With
// STARTUP_PROBE_OPEN set to a command's action name it then presses that
// action's key, as the window system delivers it (through the shortcut map,
// as a user's key goes), and notes when the window of the first web page the
// program made was painted, and when the page had loaded, its view showed
// it and the program had gone idle, and the processor time the program and
// the browser processes it started used in between. STARTUP_PROBE_OPEN set
// to "tab:" and a page's name clicks that page's tab instead, as the window
// system delivers a click, and measures the same. The report is written
// whole and the process ends at once (nothing of the program's shutdown is
// measured).

#include "bench/common/procstatus.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 cpuNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Processor time used so far by this process and every process under it
// (the browser's page processes and zygotes), all their threads; whatever
// ended before is not counted, so it is read while they all live.
qint64 treeCpuNs()
{
    std::map<long, long> parentOf;
    std::map<long, qint64> ticksOf;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent* entry = readdir(proc)) {
        const long pid = std::strtol(entry->d_name, nullptr, 10);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ... utime stime" (fields 4, 14 and 15); the
        // name may hold spaces and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size())
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        std::vector<std::string> fields;
        while (fields.size() < 13 && rest >> field)
            fields.push_back(field);
        if (fields.size() < 13)
            continue;
        parentOf[pid] = std::stol(fields[1]);
        ticksOf[pid] = std::stoll(fields[11]) + std::stoll(fields[12]);
    }
    closedir(proc);
    const long self = long(getpid());
    qint64 ticks = 0;
    for (const auto& [pid, t] : ticksOf) {
        long p = pid;
        for (int depth = 0; depth < 64 && p > 1 && p != self; ++depth) {
            const auto up = parentOf.find(p);
            p = up == parentOf.end() ? 0 : up->second;
        }
        if (p == self)
            ticks += t;
    }
    return ticks * (1000000000 / sysconf(_SC_CLK_TCK));
}

class Probe : public QObject {
    Q_OBJECT
public:
    Probe(QByteArray report, QByteArray openAction)
        : m_report(std::move(report))
        , m_openAction(std::move(openAction))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == sentinelType())
            return false;
        ++m_others;
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // The paint of a window's widgets and the flush to the screen finish
        // within the event under way: a zero timer runs after both.
        if (!m_firstWindowNs && !m_firstWindowPending && w->isWindow()) {
            m_firstWindowPending = true;
            QTimer::singleShot(0, this, [this] { m_firstWindowNs = nowNs(); });
        }
        if (!m_mainNs && !m_mainPending && qobject_cast<QMainWindow*>(w)) {
            m_mainPending = true;
            QTimer::singleShot(0, this, [this] {
                m_mainNs = nowNs();
                const auto idle = [this] {
                    m_idleNs = nowNs();
                    m_mainCpuNs = cpuNs(CLOCK_THREAD_CPUTIME_ID);
                    m_cpuNs = cpuNs(CLOCK_PROCESS_CPUTIME_ID);
                    QTimer::singleShot(1000, this, [this] { untilIdle([this] { idleAgain(); }, true); });
                };
                untilIdle(idle, true);
            });
        }
        if (m_openStartNs && m_pageWindow && w->window() == m_pageWindow) {
            if (!m_pageWindowNs && !m_pageWindowPending) {
                m_pageWindowPending = true;
                QTimer::singleShot(0, this, [this] { m_pageWindowNs = nowNs(); });
            }
        }
        if (m_awaitViewPaint && m_view && (w == m_view || m_view->isAncestorOf(w))) {
            m_awaitViewPaint = false;
            QTimer::singleShot(0, this, [this] { untilIdle([this] { pageIdle(); }); });
        }
        return false;
    }

    bool event(QEvent* e) override
    {
        if (e->type() != sentinelType())
            return QObject::event(e);
        if (m_others != 0) {
            postSentinel();
        } else if (m_waitForThreads && otherThreadBusy()) {
            // Work under way on another thread posts its results later: the
            // program is not idle until it has. Looked at again shortly, so
            // this thread does not take the processor from it.
            QTimer::singleShot(1, this, [this] { postSentinel(); });
        } else {
            auto done = std::move(m_whenIdle);
            m_whenIdle = nullptr;
            done();
        }
        return true;
    }

private:
    static QEvent::Type sentinelType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // Whether a thread of the program other than this one is running or
    // waits for the processor or the disk (a folder being listed, a picture
    // decoded in the background).
    static bool otherThreadBusy()
    {
        const pid_t self = pid_t(syscall(SYS_gettid));
        DIR* tasks = opendir("/proc/self/task");
        if (!tasks)
            return false;
        bool busy = false;
        while (dirent* entry = readdir(tasks)) {
            const long tid = std::strtol(entry->d_name, nullptr, 10);
            if (tid <= 0 || tid == self)
                continue;
            char path[64];
            std::snprintf(path, sizeof path, "/proc/self/task/%ld/stat", tid);
            std::ifstream stat(path);
            std::string line;
            if (!std::getline(stat, line))
                continue;
            // "tid (name) S ...": the name may hold spaces and parentheses.
            const size_t close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size()) {
                const char state = line[close + 2];
                if (state == 'R' || state == 'D') {
                    busy = true;
                    break;
                }
            }
        }
        closedir(tasks);
        return busy;
    }

    void postSentinel()
    {
        m_others = 0;
        QCoreApplication::postEvent(this, new QEvent(sentinelType()), INT_MIN);
    }

    // Runs `fn` once a sentinel posted at the lowest priority comes back
    // with no other event delivered in between (and, with threadsToo, no
    // other thread at work).
    void untilIdle(std::function<void()> fn, bool threadsToo = false)
    {
        m_whenIdle = std::move(fn);
        m_waitForThreads = threadsToo;
        postSentinel();
    }

    void idleAgain()
    {
        m_rssKb = procStatusKb("VmRSS");
        m_hwmKb = procStatusKb("VmHWM");
        if (m_openAction.isEmpty()) {
            finish(0);
            return;
        }
        if (m_openAction.startsWith("tab:")) {
            clickTab(QString::fromLatin1(m_openAction.mid(4)));
            return;
        }
        QAction* action = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QAction* a : top->findChildren<QAction*>())
                if (a->objectName() == QString::fromLatin1(m_openAction)) {
                    action = a;
                    break;
                }
            if (action)
                break;
        }
        if (!action) {
            m_error = "no action named " + m_openAction.toStdString();
            finish(2);
            return;
        }
        const QList<QKeySequence> keys = action->shortcuts();
        if (keys.isEmpty() || keys.first().isEmpty()) {
            m_error = "the action " + m_openAction.toStdString() + " has no key";
            finish(2);
            return;
        }
        QWindow* target = QGuiApplication::focusWindow();
        if (!target) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QMainWindow*>(top) && top->windowHandle())
                    target = top->windowHandle();
        }
        if (!target) {
            m_error = "no window to press the key in";
            finish(2);
            return;
        }
        const QKeyCombination key = keys.first()[0];
        // The clock starts with the key, as the user's does; the press is
        // handled (shortcut, command, the view made) before the call returns.
        m_openStartCpuNs = treeCpuNs();
        m_openStartNs = nowNs();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            target, QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            target, QEvent::KeyRelease, key.key(), key.keyboardModifiers());
        awaitPage();
    }

    // A click on the tab of the page named `name`, as the window system
    // delivers a user's click (through the window, at the tab's place).
    void clickTab(const QString& name)
    {
        QTabWidget* tabs = nullptr;
        int index = -1;
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* t = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < t->count() && index < 0; ++i)
                    if (t->widget(i)->objectName() == name) {
                        tabs = t;
                        index = i;
                    }
            }
            if (tabs)
                break;
        }
        QTabBar* bar = tabs ? tabs->tabBar() : nullptr;
        QWindow* window = bar ? bar->window()->windowHandle() : nullptr;
        if (!window || !bar->isVisible() || !bar->isTabEnabled(index)) {
            m_error = "no tab to click for the page " + name.toStdString();
            finish(2);
            return;
        }
        const QPointF local = bar->mapTo(bar->window(), bar->tabRect(index).center());
        const QPointF global = window->mapToGlobal(local.toPoint());
        using Sys = QWindowSystemInterface;
        m_openStartCpuNs = treeCpuNs();
        m_openStartNs = nowNs();
        Sys::handleMouseEvent<Sys::SynchronousDelivery>(window, local, global, Qt::NoButton, Qt::NoButton,
                                                        QEvent::MouseMove);
        Sys::handleMouseEvent<Sys::SynchronousDelivery>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                        QEvent::MouseButtonPress);
        Sys::handleMouseEvent<Sys::SynchronousDelivery>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                        QEvent::MouseButtonRelease);
        awaitPage();
    }

    // The first web page the program made: its load, then its view showing
    // something, then nothing left to do.
    void awaitPage()
    {
        for (QWidget* w : QApplication::allWidgets()) {
            for (QObject* o : w->children()) {
                if (o->inherits("QWebEnginePage")) {
                    m_page = o;
                    m_view = w;
                    m_pageWindow = w->window();
                    break;
                }
            }
            if (m_page)
                break;
        }
        if (!m_page || !connect(m_page, SIGNAL(loadFinished(bool)), this, SLOT(pageLoaded(bool)))) {
            m_error = "the key or click made no web page";
            finish(3);
            return;
        }
        QTimer::singleShot(120000, this, [this] {
            m_error = "the page was not loaded and shown within 120 s";
            finish(5);
        });
    }

private slots:
    void pageLoaded(bool ok)
    {
        if (m_pageLoaded)
            return;
        m_pageLoaded = true;
        m_loadedNs = nowNs();
        if (!ok) {
            m_error = "the page failed to load";
            finish(6);
            return;
        }
        untilIdle([this] { pageIdle(); });
    }

private:
    // Loaded and idle: done once the view shows the page. The page's frames
    // come from its own process, so a view still blank waits for its next
    // paint and the idle after it.
    void pageIdle()
    {
        const qint64 at = nowNs();
        if (m_view && showsSomething(m_view)) {
            m_openNs = at;
            m_openCpuNs = treeCpuNs() - m_openStartCpuNs;
            finish(0);
            return;
        }
        m_awaitViewPaint = true;
    }

    // Anything drawn: not all of the view one colour.
    static bool showsSomething(QWidget* view)
    {
        const QImage image = view->grab().toImage();
        if (image.isNull())
            return false;
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != first)
                    return true;
        return false;
    }

    void finish(int code)
    {
        const std::string tmp = m_report.toStdString() + ".part";
        {
            std::ofstream out(tmp);
            out << "first_window_ns " << m_firstWindowNs << "\n"
                << "main_window_ns " << m_mainNs << "\n"
                << "idle_ns " << m_idleNs << "\n"
                << "main_cpu_ns " << m_mainCpuNs << "\n"
                << "cpu_ns " << m_cpuNs << "\n"
                << "rss_kb " << m_rssKb << "\n"
                << "hwm_kb " << m_hwmKb << "\n";
            if (m_openStartNs)
                out << "open_start_ns " << m_openStartNs << "\n"
                    << "open_window_ns " << m_pageWindowNs << "\n"
                    << "open_loaded_ns " << m_loadedNs << "\n"
                    << "open_done_ns " << m_openNs << "\n"
                    << "open_cpu_ns " << m_openCpuNs << "\n";
            if (!m_error.empty())
                out << "error " << m_error << "\n";
            out.flush();
            if (!out)
                code = 7;
        }
        if (code == 0 || !m_error.empty())
            std::rename(tmp.c_str(), m_report.constData());
        std::fflush(nullptr);
        _exit(code);
    }

    QByteArray m_report;
    QByteArray m_openAction;
    std::function<void()> m_whenIdle;
    bool m_waitForThreads = false;
    int m_others = 0;
    bool m_firstWindowPending = false;
    bool m_mainPending = false;
    qint64 m_firstWindowNs = 0;
    qint64 m_mainNs = 0;
    qint64 m_idleNs = 0;
    qint64 m_mainCpuNs = 0;
    qint64 m_cpuNs = 0;
    long m_rssKb = -1;
    long m_hwmKb = -1;
    qint64 m_openStartNs = 0;
    qint64 m_openNs = 0;
    qint64 m_openStartCpuNs = 0;
    qint64 m_openCpuNs = 0;
    QPointer<QObject> m_page;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_pageWindow;
    bool m_pageLoaded = false;
    bool m_awaitViewPaint = false;
    bool m_pageWindowPending = false;
    qint64 m_pageWindowNs = 0;
    qint64 m_loadedNs = 0;
    std::string m_error;
};

void startProbe()
{
    const QByteArray report = qgetenv("STARTUP_PROBE_REPORT");
    if (report.isEmpty())
        return;
    const QByteArray open = qgetenv("STARTUP_PROBE_OPEN");
    // Nothing the program starts (the browser's own processes) is probed.
    qunsetenv("LD_PRELOAD");
    qunsetenv("STARTUP_PROBE_REPORT");
    qunsetenv("STARTUP_PROBE_OPEN");
    new Probe(report, open);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)

#include "startup_probe.moc"
