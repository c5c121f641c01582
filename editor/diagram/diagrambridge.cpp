/*
 * Registers in EntryPoints::diagram a factory that wraps a PageDiagramWindow, made from the main
 * window's services and diagram page, behind the DiagramWindow interface; the wrapper deletes the
 * window when it is destroyed.
 */
#include "editor/diagram/diagrambridge.h"

#include "editor/diagram/pagediagramwindow.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"

#include <QPointer>

namespace {

class DiagramEntry : public DiagramWindow {
public:
    explicit DiagramEntry(MainWindow& main)
        : m_window(new PageDiagramWindow(main.services(), main.diagramPage()))
    {
    }
    ~DiagramEntry() override { delete m_window.data(); }
    QWidget* widget() override { return m_window; }
    void showDocument(const QString& path) override
    {
        if (m_window)
            m_window->showDocument(path);
    }

private:
    // Becomes null if the window is deleted elsewhere, which showDocument checks before forwarding
    // and which makes the destructor's delete do nothing.
    QPointer<PageDiagramWindow> m_window;
};

} // namespace

void InstallDiagram(EntryPoints& entryPoints)
{
    entryPoints.diagram = [](MainWindow& main) -> std::unique_ptr<DiagramWindow> {
        return std::make_unique<DiagramEntry>(main);
    };
}
