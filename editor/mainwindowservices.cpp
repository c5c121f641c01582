// What the main window offers the documents (it is their host) and the
// windows and dialogs (EditorServices): the operations of editor/documents
// and editor/insertion on the window's own fields and settings.
#include "editor/commandtable.h"
#include "editor/documents.h"
#include "editor/filefolders.h"
#include "editor/insertion.h"
#include "editor/mainwindow.h"
#include "editor/recentfiles.h"
#include "editor/services/editorservices.h"
#include "platform/ui/actions.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QDir>

#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

// Forwards each request Documents makes of its host to the main window's fields, settings and
// command table, and keeps no state beyond the window reference.
class MainDocumentHost : public DocumentHost {
public:
    explicit MainDocumentHost(MainWindow& w)
        : m_w(w)
    {
    }

    QWidget* dialogParent() override { return &m_w; }
    QTabWidget* documentTabs() override { return m_w.documentTabs; }
    Highlighters& highlighters() override { return m_w.highlighters(); }
    // This is a post-increment: each call returns the counter as it stands and moves it on, so a
    // counter at 3 gives 3 and leaves 4 for the next document.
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
        // A path already in the list is not added a second time, so reopening a file does not
        // repeat it in the recent list.
        if (!m_w.recentFiles().items().contains(path))
            m_w.recentFiles().add(path);
    }
    bool showLineNumbers() override { return m_w.ShowLineNumbers; }
    // The editor is stored before the update is scheduled, so the action update it triggers reads
    // the new current editor.
    void currentEditorChanged(DocumentEditor* editor) override
    {
        m_w.CurrentEditor = editor;
        m_w.actions().scheduleUpdate();
    }
    // Keeps the two encoding commands' check marks in step with the document shown; a key the
    // command table does not hold is skipped without a message.
    void encodingTicks(bool iso, bool win) override
    {
        if (QAction* a = m_w.commands().action(QStringLiteral("naiso")))
            a->setChecked(iso);
        if (QAction* a = m_w.commands().action(QStringLiteral("nacp")))
            a->setChecked(win);
    }
    QLabel* statusPanel(int index) override { return m_w.statusPanel(index); }
    void documentStateChanged() override { m_w.actions().scheduleUpdate(); }
    // Without a templateUpdate entry point the notice is dropped and nothing is shown.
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
        // The lambda reads the window's tag editor when the click comes, not when the editor is
        // created.
        connectGuarded(editor, &DocumentEditor::doubleClicked, &m_w, [this] { m_w.m_tagEditor->editorDoubleClicked(); });
        // The edit commands follow the selection and the undo history.
        QObject::connect(editor, &DocumentEditor::selectionChanged, &m_w, [this] { m_w.actions().scheduleUpdate(); });
        QObject::connect(editor, &DocumentEditor::textChanged, &m_w, [this] { m_w.actions().scheduleUpdate(); });
        // The editor aids see each new editor only after the window has wired its menu, keys and
        // signals; editorClosing below lets them drop it again.
        m_w.m_editorAids->editorCreated(editor);
    }
    void editorClosing(DocumentEditor* editor) override { m_w.m_editorAids->editorClosing(editor); }

private:
    MainWindow& m_w;
};

// The host must exist before Documents, because Documents is given a reference to it; the command
// table must already be built, since both popups and their extra items are taken from it by key.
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

    // With a custom policy the tab bar only emits customContextMenuRequested, and the lambda below
    // decides what to show.
    documentTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(documentTabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // tabAt gives -1 for a point on the bar that is not on a tab, and then no popup opens.
        const int index = documentTabs->tabBar()->tabAt(at);
        if (index < 0)
            return;
        // The clicked tab is made current first, so the popup's commands act on that document and
        // not on the one shown before.
        documentTabs->setCurrentIndex(index);
        // The signal gives the point in tab-bar coordinates, while popup needs screen coordinates.
        documentTabsPopup->popup(documentTabs->tabBar()->mapToGlobal(at));
    });
}

// ---------------------------------------------------------------- services

namespace {

// Builds a fresh context on each call from the window as it stands: the current editor, the
// options read now, the address of LastInserted so the insertion can read and set it, the window,
// and a callback that brings up the code page. The lambda holds the window by reference, so the
// context must not outlive it.
Insertion::Context insertionContext(MainWindow& w)
{
    return {w.CurrentEditor, Insertion::Options::from(w), &w.LastInserted, &w,
            [&w] {
                if (w.mainPages->currentWidget() != w.codePage)
                    w.mainPages->setCurrentWidget(w.codePage);
            }};
}

} // namespace

// The EditorServices that dialogs and commands use. Each call reads the window's fields at the
// moment it is made, so every call follows whichever document is current.
class MainWindowServices : public EditorServices {
public:
    explicit MainWindowServices(MainWindow& w)
        : m_w(w)
    {
    }

    // Without a current editor the text is dropped without a message; the same holds for
    // WrapSelection.
    void InsertText(const QString& text) override
    {
        if (m_w.CurrentEditor)
            Insertion::InsertText(insertionContext(m_w), text);
    }
    void WrapSelection(const QString& tag, const QString& attributes) override
    {
        if (m_w.CurrentEditor)
            Insertion::WrapSelection(insertionContext(m_w), tag, attributes);
    }
    DocumentEditor* CurrentEditor() override { return m_w.CurrentEditor; }
    QString documentPath() const override
    {
        // The untitled document's hint is a caption, not a file.
        const QString hint = m_w.m_documents->currentHint();
        // For example, a hint that begins with Insertion::Untitled gives an empty path, while a
        // file's full path is returned as it stands.
        return hint.startsWith(Insertion::Untitled) ? QString() : hint;
    }
    bool saveDocument() override { return m_w.m_documents->SaveDocument(); }
    QString projectPath() const override { return m_w.m_projects->ProjectPath(); }
    QString ResourcePath(const QString& filePath) override
    {
        return Insertion::ResourcePath(filePath, m_w.m_documents->currentHint(), m_w, &m_w);
    }
    // The short-circuit means IsCaretInsideTag is never given a null editor; with no editor the
    // answer is false.
    bool IsCaretInsideTag() override { return m_w.CurrentEditor && Insertion::IsCaretInsideTag(*m_w.CurrentEditor); }
    QString EditTagAttributes(const QString& tag) override
    {
        const auto& dialog = m_w.m_options.entryPoints.tagAttributes;
        // Without the tag attributes dialog the result is an empty string.
        return dialog ? dialog(*this, tag) : QString();
    }
    QString EditStyle(const QString& style) override
    {
        const auto& dialog = m_w.m_options.entryPoints.cssEditor;
        // Without the CSS editor the style comes back unchanged, so the caller keeps what it
        // passed in.
        return dialog ? dialog(*this, style) : style;
    }
    void ShowHelp(const QString& page) override { m_w.m_help->load(page); }
    // A dialog opened from a modal one (the CSS editor from a style button)
    // stacks above it.
    QWidget* dialogParent() override
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        return &m_w;
    }
    bool runCommand(const QString& key) override { return m_w.m_commands->run(key); }
    // The editor is marked directly, so the check marks are set here just as encodingTicks(true,
    // false) would set them.
    void markEncodingIso() override
    {
        if (!m_w.CurrentEditor)
            return;
        m_w.CurrentEditor->setEncodingMarker(DocumentText::Iso);
        if (QAction* a = m_w.commands().action(QStringLiteral("naiso")))
            a->setChecked(true);
        if (QAction* a = m_w.commands().action(QStringLiteral("nacp")))
            a->setChecked(false);
    }
    void newDocument() override { m_w.m_documents->NewDocument({}); }
    void openDocument(const QString& path) override { m_w.m_documents->OpenDocument(path); }
    ProgramSettings& settings() override { return m_w; }
    SettingsStore& store() override { return *m_w.m_store; }
    Highlighters* highlighters() override { return &m_w.highlighters(); }
    QString LastInserted() override { return m_w.LastInserted; }
    // Starts in the project folder when there is one, otherwise in the home folder. A cancelled
    // dialog and an empty name both give nullopt.
    std::optional<QString> chooseDocumentFile() override
    {
        Prompt::FileQuestion q;
        q.caption = QStringLiteral("Otwórz dokument:");
        const QString project = m_w.projects().ProjectPath();
        q.folder = project.isEmpty() ? QDir::homePath() : WithBackslash(project);
        q.filter = DocumentText::filterOf(DocumentText::openTypes());
        const auto chosen = Prompt::instance().openFile(&m_w, q);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        return chosen;
    }
    int documentCount() override { return m_w.documentTabs->count(); }
    int currentDocument() override { return m_w.documentTabs->currentIndex(); }
    // An index out of range is ignored: with 3 tabs, both 3 and -1 do nothing. SelectCurrentEditor
    // runs after the tab change so that Documents takes up the tab just made current.
    void selectDocument(int index) override
    {
        if (index < 0 || index >= m_w.documentTabs->count())
            return;
        m_w.documentTabs->setCurrentIndex(index);
        m_w.m_documents->SelectCurrentEditor();
    }
    QString documentCaption() override { return m_w.m_documents->currentCaption(); }
    // Pages are matched by object name. With no match the page stays as it is, and because the
    // loop does not stop, the last of several pages with the same name wins.
    void showMainPage(const QString& name) override
    {
        for (int i = 0; i < m_w.mainPages->count(); ++i)
            if (m_w.mainPages->widget(i)->objectName() == name)
                m_w.mainPages->setCurrentIndex(i);
    }
    QString currentMainPage() const override
    {
        const QWidget* page = m_w.mainPages->currentWidget();
        // With no page current the name is empty.
        return page ? page->objectName() : QString();
    }

    void newDocumentFrom(const QString& templatePath) override { m_w.m_documents->NewDocument(templatePath); }
    void fillTemplateFields() override { m_w.m_documents->FillTemplateFields(); }
    void markDocumentModified() override { m_w.m_documents->markModified(); }

private:
    MainWindow& m_w;
};

// Each call makes a new services object, and all of them share only the window.
std::unique_ptr<EditorServices> MainWindow::makeServices() { return std::make_unique<MainWindowServices>(*this); }
