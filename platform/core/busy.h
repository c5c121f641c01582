#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

// Long work on the window thread. While a Busy lives, the application lets
// paint, timer and socket events through but, of user input, only what goes
// to the registered cancel controls or keys, so no command runs re-entrantly
// while Esc or "&Anuluj" can still cancel.
class Busy : public QObject {
    Q_OBJECT
public:
    explicit Busy(QList<QObject*> cancelControls = {}, QList<int> cancelKeys = {Qt::Key_Escape});
    ~Busy() override;

    void addCancelControl(QObject* control);
    // Handles pending events once (the work calls this between steps).
    static void pump();
    static bool active();

    // A real press arrives first at the top-level window, before Qt hands it
    // to the widget under the pointer; the widget layer tells which one that
    // is, so a press on a cancel control is let through there too.
    using PointerTarget = QObject* (*)(QObject* window, const QPointF& localPos);
    static void setPointerTarget(PointerTarget resolve);
    // Whether a cancel key was pressed while this Busy was active.
    bool cancelKeyPressed() const { return m_cancelKey; }

signals:
    void cancelKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isCancelTarget(QObject* watched) const;
    bool isCancelPointerEvent(QObject* watched, QEvent* event);

    QList<QPointer<QObject>> m_controls;
    QList<int> m_keys;
    Busy* m_outer = nullptr;
    bool m_cancelKey = false;
    // A press let through at the window: its release follows it there.
    bool m_cancelPressed = false;
};
