/*
 * Installs the preview by adding a command-table callback that runs only when the dialog parent is
 * a MainWindow. WindowPreviewContext adapts that window as a PreviewContext: it forwards each
 * question to the window's Documents, settings, tabs and status bar. The callback builds a
 * PreviewPage on the window's preview page and records its copies in a folder beside the settings
 * store. It ties the context's lifetime to the page, and wires main-page switches, document
 * closing and the default-browser command to the page.
 */
#include "editor/preview/previewbridge.h"

#include "editor/documents/documents.h"
#include "editor/preview/previewfiles.h"
#include "editor/preview/previewpage.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"
#include "platform/core/registrystore.h"

#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>

namespace {

class WindowPreviewContext : public PreviewContext {
public:
    explicit WindowPreviewContext(MainWindow& w)
        : m_w(w)
    {
    }
    int documentCount() override { return m_w.documentTabs()->count(); }
    int documentNumber() override
    {
        const DocumentTab* tab = m_w.documents().currentTab();
        // 0 when no tab is current.
        return tab ? tab->number() : 0;
    }
    QString caption() override { return m_w.documents().currentCaption(); }
    QString path() override
    {
        const QString hint = m_w.documents().currentHint();
        // An untitled tab's hint is reported as an empty path, which the page reads as untitled.
        return hint == QLatin1String("[bez_nazwy]") ? QString() : hint;
    }
    bool writeText(const QString& path, QString* error) override
    {
        return m_w.documents().SaveEditorTextTo(path, error);
    }
    bool saveAs() override { return m_w.documents().SaveDocumentAs(); }
    void showEditPage() override { m_w.mainPages()->setCurrentWidget(m_w.codePage()); }
    void setDocumentControls(bool enabled) override
    {
        if (enabled)
            m_w.EnableDocumentControls();
        else
            m_w.DisableDocumentControls();
    }
    QString host() override { return m_w.settings().PreviewHost; }
    void setStatus(const QString& text) override
    {
        // With no such panel the text is dropped.
        if (QLabel* panel = m_w.statusPanel(3))
            panel->setText(text);
    }

private:
    MainWindow& m_w;
};

} // namespace

void InstallPreview(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        auto* w = qobject_cast<MainWindow*>(services.dialogParent());
        // Without a MainWindow there is no preview page to fill, so nothing is installed.
        if (!w)
            return;
        // The page holds only a reference to the context, so the context lives on the heap and is
        // deleted when the page is destroyed.
        auto* context = new WindowPreviewContext(*w);
        auto* page = new PreviewPage(*context, w->previewPage());
        // Beside the settings store: the program's own folder, not a page's.
        page->recordCopiesIn(QFileInfo(w->registry().path()).absolutePath() + QStringLiteral("/preview-copies"));
        QObject::connect(page, &QObject::destroyed, [context] { delete context; });
        w->previewPage()->layout()->addWidget(page);
        // Switching to the preview tab writes and shows copies; switching to the code tab releases
        // them; any other tab does nothing.
        QObject::connect(w->mainPages(), &QTabWidget::currentChanged, page, [w, page](int index) {
            QWidget* shown = w->mainPages()->widget(index);
            if (shown == w->previewPage())
                page->previewEntered();
            else if (shown == w->codePage())
                page->editEntered();
        });
        // A closing document's copies are released by its number.
        QObject::connect(&w->documents(), &Documents::documentClosing, page, &PreviewPage::documentClosed);
        table.setHandlers(page, {{"Wdomylnejprzegldarce1Click", &PreviewPage::previewInDefaultBrowser}});
    });
}
