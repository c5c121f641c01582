/*
 * Places windows either as pages of a tab widget or inside a panel whose fixed height is the
 * docked window's, and lets them float again as top-level windows. Each host uses only the pointer
 * its constructor set. holds() checks membership by tab index or by parent widget. The panel's
 * height goes to zero at construction and again, through the event filter, once its last direct
 * child widget is removed.
 */
#include "editor/window/dockhost.h"

#include <QEvent>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

DockHost::DockHost(QTabWidget* pages)
    : QObject(pages)
    , m_pages(pages)
{
}

DockHost::DockHost(QWidget* panel)
    : QObject(panel)
    , m_panel(panel)
{
    if (!panel->layout()) {
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The panel starts collapsed, so it takes no room until a window is docked with a height.
    panel->setFixedHeight(0);
    panel->installEventFilter(this);
}

void DockHost::dock(QWidget* window, const QString& caption, int height)
{
    if (!window || holds(window))
        return;
    if (m_pages) {
        m_pages->addTab(window, caption.isEmpty() ? window->windowTitle() : caption);
        // A page behind the current one stays hidden until its tab is chosen,
        // or it would be drawn over the current page.
        window->setVisible(m_pages->currentWidget() == window);
        return;
    }
    if (m_panel) {
        m_panel->setFixedHeight(height);
        m_panel->layout()->addWidget(window);
    }
    window->show();
}

void DockHost::undock(QWidget* window, Qt::WindowFlags flags, bool show)
{
    if (!window || !holds(window))
        return;
    if (m_pages)
        m_pages->removeTab(m_pages->indexOf(window));
    // Qt::Window is always added, so the window becomes top-level even when the given flags lack
    // it.
    window->setParent(nullptr, flags | Qt::Window);
    if (show)
        window->show();
}

bool DockHost::holds(const QWidget* window) const
{
    if (!window)
        return false;
    if (m_pages)
        return m_pages->indexOf(const_cast<QWidget*>(window)) >= 0;
    return m_panel && window->parentWidget() == m_panel;
}

// setFixedHeight sets the maximum height too, so this reads the height last given to the panel.
int DockHost::extent() const { return m_panel ? m_panel->maximumHeight() : 0; }

bool DockHost::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever takes a window out of the panel leaves it without height.
    if (watched == m_panel && event->type() == QEvent::ChildRemoved
        && m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
        m_panel->setFixedHeight(0);
    return QObject::eventFilter(watched, event);
}
