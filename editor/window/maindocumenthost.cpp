// The main window as the documents' host: the operations Documents asks of
// the window's own fields (tabs, status panels, commands, recent files).
#include "editor/documents/documents.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "editor/window/recentfiles.h"
#include "platform/ui/actions.h"
#include "platform/ui/errorbox.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

class MainDocumentHost : public DocumentHost {
public:
    explicit MainDocumentHost(MainWindow& w)
        : m_w(w)
    {
    }

    QWidget* dialogParent() override { return &m_w; }
    QTabWidget* documentTabs() override { return m_w.documentTabs; }
    Highlighters& highlighters() override { return m_w.highlighters(); }
    int nextDocumentNumber() override { return m_w.documentCounter++; }
    void showEditPage() override
    {
        if (m_w.mainPages->currentWidget() != m_w.codePage)
            m_w.mainPages->setCurrentWidget(m_w.codePage);
    }
    void enableDocumentControls() override { m_w.EnableDocumentControls(); }
    void disableDocumentControls() override { m_w.DisableDocumentControls(); }
    QString projectPath() override { return m_w.projects().ProjectPath(); }
    void addRecentFile(const QString& path) override
    {
        if (!m_w.recentFiles().items().contains(path))
            m_w.recentFiles().add(path);
    }
    bool showLineNumbers() override { return m_w.ShowLineNumbers; }
    void currentEditorChanged(DocumentEditor* editor) override
    {
        m_w.CurrentEditor = editor;
        m_w.actions().scheduleUpdate();
    }
    void encodingTicks(bool iso, bool win) override
    {
        if (QAction* a = m_w.commands().action(QStringLiteral("naiso")))
            a->setChecked(iso);
        if (QAction* a = m_w.commands().action(QStringLiteral("nacp")))
            a->setChecked(win);
    }
    QLabel* statusPanel(int index) override { return m_w.statusPanel(index); }
    void documentStateChanged() override { m_w.actions().scheduleUpdate(); }
    void templateUpdate(const QString& templatePath, const QStringList& links) override
    {
        if (const auto& dialog = m_w.m_options.entryPoints.templateUpdate)
            dialog(m_w.services(), templatePath, links);
    }
    void editorCreated(DocumentEditor* editor) override
    {
        editor->setContextMenu(m_w.editorPopup);
        // The keys of the window's commands reach them from the editor; the
        // editor keeps the rest of its own (undo, clipboard ...).
        for (const CommandTable::Item& item : m_w.commands().items())
            if (!item.row->editorKey)
                for (const QKeySequence& key : item.action->shortcuts())
                    editor->releaseKey(key);
        // Commands that need a selection follow it.
        QObject::connect(editor, &DocumentEditor::selectionChanged, &m_w.actions(), &Actions::scheduleUpdate);
        connectGuarded(editor, &DocumentEditor::doubleClicked, &m_w, [this] { m_w.m_tagEditor->editorDoubleClicked(); });
        // The edit commands follow the undo history.
        QObject::connect(editor, &DocumentEditor::textChanged, &m_w, [this] { m_w.actions().scheduleUpdate(); });
        m_w.m_editorAids->editorCreated(editor);
    }
    void editorClosing(DocumentEditor* editor) override { m_w.m_editorAids->editorClosing(editor); }

private:
    MainWindow& m_w;
};

void MainWindow::buildDocuments()
{
    m_documentHost = std::make_unique<MainDocumentHost>(*this);
    m_documents = std::make_unique<Documents>(*m_documentHost);

    editorPopup = m_commands->menu(QStringLiteral("menu_doc"));
    documentTabsPopup = m_commands->menu(QStringLiteral("menu_docs"));
    // Items of the main menu that the popups show too.
    if (QAction* a = m_commands->action(QStringLiteral("insertcolor")))
        editorPopup->insertAction(editorPopup->actions().value(0), a);
    if (QAction* a = m_commands->action(QStringLiteral("Zamknijplik1")))
        documentTabsPopup->insertAction(documentTabsPopup->actions().value(0), a);
    // The popup's own shortcuts (F4, F6) work wherever the window has the focus.
    addActions(editorPopup->actions());

    documentTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(documentTabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = documentTabs->tabBar()->tabAt(at);
        if (index < 0)
            return;
        documentTabs->setCurrentIndex(index);
        documentTabsPopup->popup(documentTabs->tabBar()->mapToGlobal(at));
    });
}
