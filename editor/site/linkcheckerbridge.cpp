/*
 * Hooks the link checker into the editor's entry points: each call makes a CheckerEntry owning a
 * new LinkCheckerWindow, whose dock button moves it between the main window's bottom panel and a
 * free stay-on-top window.
 */
#include "editor/site/linkcheckerbridge.h"

#include "editor/site/linkcheckerwindow.h"
#include "editor/window/dockhost.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"

#include <QPointer>

namespace {

class CheckerEntry : public LinkChecker {
public:
    explicit CheckerEntry(MainWindow& main)
        : m_window(new LinkCheckerWindow(main.services(), &main))
    {
        LinkCheckerWindow* w = m_window;
        w->dockRequested = [&main, w] {
            if (main.linkCheckerHeight() > 0) {
                // Out of the panel, which then has no height, and hidden.
                if (w->close())
                    w->setParent(&main, Qt::Window | Qt::WindowStaysOnTopHint);
            } else
                main.linkCheckerDock().dock(w, {}, 100);
        };
    }
    // The QPointer is null once the window was deleted elsewhere, and deleting null does nothing.
    ~CheckerEntry() override { delete m_window.data(); }
    QWidget* widget() override { return m_window; }
    void parse() override
    {
        if (m_window)
            m_window->parse();
    }

private:
    QPointer<LinkCheckerWindow> m_window;
};

} // namespace

void InstallLinkChecker(EntryPoints& entryPoints)
{
    entryPoints.linkChecker = [](MainWindow& main) -> std::unique_ptr<LinkChecker> {
        return std::make_unique<CheckerEntry>(main);
    };
}
