#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QTabWidget;
class QWidget;

// Holds windows docked into the main window: as pages of a tab widget (the
// projects window in the left panel) or in a panel that is as tall as what
// it holds (the link checker in Panel6). Undocked, a window floats.
class DockHost : public QObject {
    Q_OBJECT
public:
    explicit DockHost(QTabWidget* pages);
    explicit DockHost(QWidget* panel);

    // height: what a panel host gives the window (ignored for pages).
    void dock(QWidget* window, const QString& caption = {}, int height = 0);
    // The window floats again, with these window flags, and is shown when asked.
    void undock(QWidget* window, Qt::WindowFlags flags = Qt::Window, bool show = true);
    bool holds(const QWidget* window) const;
    // A panel host's height: 0 while it holds nothing.
    int extent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTabWidget> m_pages;
    QPointer<QWidget> m_panel;
};
