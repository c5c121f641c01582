#pragma once

// The clock of a document benchmark stops when the user could go on: every
// event the measured work queued has run and the view has painted since it
// began. A sentinel event posted at the lowest priority arrives after all
// that was queued before it; when nothing else ran between posting and
// arrival, nothing is left to do. Created before the work starts, so that
// a paint during the work counts.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <climits>
#include <ctime>
#include <functional>

class UntilIdle : public QObject {
public:
    explicit UntilIdle(QWidget* viewport)
        : UntilIdle([viewport](QObject* o) { return o == viewport; })
    {
    }
    // The view is any widget the test accepts (one not made yet, say).
    explicit UntilIdle(std::function<bool(QObject*)> isView)
        : m_isView(std::move(isView))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~UntilIdle() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The scroll area's viewport, where an editor paints its text.
    static QWidget* viewportOf(QWidget* editorView)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(editorView);
        return area ? area->viewport() : editorView;
    }

    // False when the view did not go quiet and paint within the time.
    bool wait(int timeoutMs = 600000)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            m_others = 0;
            m_arrived = false;
            QCoreApplication::postEvent(this, new QEvent(sentinelType()), INT_MIN);
            while (!m_arrived) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                if (waited.elapsed() > timeoutMs)
                    return false;
            }
            if (m_others == 0 && m_painted)
                return true;
        }
    }

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == sentinelType())
            return false;
        ++m_others;
        if (event->type() == QEvent::Paint && m_isView(watched))
            m_painted = true;
        return false;
    }

    bool event(QEvent* e) override
    {
        if (e->type() == sentinelType()) {
            m_arrived = true;
            return true;
        }
        return QObject::event(e);
    }

private:
    static QEvent::Type sentinelType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    std::function<bool(QObject*)> m_isView;
    int m_others = 0;
    bool m_arrived = false;
    bool m_painted = false;
};

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
