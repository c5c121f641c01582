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

// Answers each request Documents makes by reading or changing MainWindow's fields through m_w. It
// keeps no state of its own, so it must not outlive the window; buildDocuments stores it in the
// window's m_documentHost.
class MainDocumentHost : public DocumentHost {
public:
    explicit MainDocumentHost(MainWindow& w)
        : m_w(w)
    {
    }

    QWidget* dialogParent() override { return &m_w; }
    QTabWidget* documentTabs() override { return m_w.m_documentTabs; }
    Highlighters& highlighters() override { return m_w.highlighters(); }
    // Post-increment: the caller gets the current number and the window keeps the next one.
    // startUp sets the counter to 1, so documents are numbered 1, 2, 3 and so on.
    int nextDocumentNumber() override { return m_w.m_documentCounter++; }
    void showEditPage() override
    {
        if (m_w.m_mainPages->currentWidget() != m_w.m_codePage)
            m_w.m_mainPages->setCurrentWidget(m_w.m_codePage);
    }
    void enableDocumentControls() override { m_w.EnableDocumentControls(); }
    void disableDocumentControls() override { m_w.DisableDocumentControls(); }
    QString projectPath() override { return m_w.projects().ProjectPath(); }
    void addRecentFile(const QString& path) override
    {
        // A path already in the list is not passed to add again, so this host never adds the same
        // path twice.
        if (!m_w.recentFiles().items().contains(path))
            m_w.recentFiles().add(path);
    }
    bool showLineNumbers() override { return m_w.m_settings.ShowLineNumbers; }
    void currentEditorChanged(DocumentEditor* editor) override
    {
        // The editor is stored before the update is scheduled, so the command states are computed
        // for the new editor.
        m_w.m_currentEditor = editor;
        m_w.actions().scheduleUpdate();
    }
    void encodingTicks(bool iso, bool win) override
    {
        // Each encoding command is looked up by its command name. A name the command table lacks
        // gives a null action and is skipped, not reported.
        if (QAction* a = m_w.commands().action(QStringLiteral("naiso")))
            a->setChecked(iso);
        if (QAction* a = m_w.commands().action(QStringLiteral("nacp")))
            a->setChecked(win);
    }
    QLabel* statusPanel(int index) override { return m_w.statusPanel(index); }
    void documentStateChanged() override { m_w.actions().scheduleUpdate(); }
    void templateUpdate(const QString& templatePath, const QStringList& links) override
    {
        // The template-update dialog is optional: with no entry point set, the request is dropped
        // without a message.
        if (const auto& dialog = m_w.m_options.entryPoints.templateUpdate)
            dialog(m_w.services(), templatePath, links);
    }
    void editorCreated(DocumentEditor* editor) override
    {
        editor->setContextMenu(m_w.m_editorPopup);
        // The keys of the window's commands reach them from the editor; the
        // editor keeps the rest of its own (undo, clipboard ...).
        for (const CommandTable::Item& item : m_w.commands().items())
            if (!item.row->editorKey)
                for (const QKeySequence& key : item.action->shortcuts())
                    editor->releaseKey(key);
        // Commands that need a selection follow it.
        QObject::connect(editor, &DocumentEditor::selectionChanged, &m_w.actions(), &Actions::scheduleUpdate);
        // The lambda reads m_tagEditor on every click. A tag editor that startUp installs in place
        // of the inert one therefore receives clicks from editors created before or after.
        connectGuarded(editor, &DocumentEditor::doubleClicked, &m_w, [this] { m_w.m_tagEditor->editorDoubleClicked(); });
        // The edit commands follow the undo history.
        QObject::connect(editor, &DocumentEditor::textChanged, &m_w, [this] { m_w.actions().scheduleUpdate(); });
        // Together with editorClosing below, this tells the editor aids about each editor when it
        // is created and again when it closes.
        m_w.m_editorAids->editorCreated(editor);
    }
    void editorClosing(DocumentEditor* editor) override { m_w.m_editorAids->editorClosing(editor); }

private:
    // The owning window; every value this host returns or changes lives there.
    MainWindow& m_w;
};

// Must run after buildWindow. The host reads m_documentTabs, and the popups come from m_commands,
// which buildCommands fills.
void MainWindow::buildDocuments()
{
    m_documentHost = std::make_unique<MainDocumentHost>(*this);
    // Documents is given the host by reference, so the host is created first.
    m_documents = std::make_unique<Documents>(*m_documentHost);

    m_editorPopup = m_commands->menu(QStringLiteral("menu_doc"));
    m_documentTabsPopup = m_commands->menu(QStringLiteral("menu_docs"));
    // Items of the main menu that the popups show too.
    if (QAction* a = m_commands->action(QStringLiteral("insertcolor")))
        m_editorPopup->insertAction(m_editorPopup->actions().value(0), a);
    // value(0) gives null for an empty menu, and insertAction with a null "before" appends. The
    // shared item therefore becomes the popup's first entry, or its only one.
    if (QAction* a = m_commands->action(QStringLiteral("Zamknijplik1")))
        m_documentTabsPopup->insertAction(m_documentTabsPopup->actions().value(0), a);
    // The popup's own shortcuts (F4, F6) work wherever the window has the focus.
    addActions(m_editorPopup->actions());

    // With CustomContextMenu, the tab bar emits customContextMenuRequested instead of showing a
    // menu itself; the handler below chooses what to show.
    m_documentTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_documentTabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = m_documentTabs->tabBar()->tabAt(at);
        // tabAt returns -1 for a click beside the tabs, and then no popup is shown.
        if (index < 0)
            return;
        // The clicked tab is made current before the popup opens, so the popup's commands act on
        // the clicked document rather than the one shown before.
        m_documentTabs->setCurrentIndex(index);
        m_documentTabsPopup->popup(m_documentTabs->tabBar()->mapToGlobal(at));
    });
}
