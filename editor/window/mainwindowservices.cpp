// What the main window offers the windows and dialogs (EditorServices): the
// operations of editor/documents and insertion on the window's own fields and
// settings.
#include "editor/base/filefolders.h"
#include "editor/documents/documents.h"
#include "editor/documents/insertion.h"
#include "editor/services/editorservices.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "editor/window/recentfiles.h"
#include "platform/ui/actions.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QDir>

#include <QApplication>
#include <QFileSystemModel>
#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

// Holds only a reference to the window and, as a friend, reads its private fields directly. The
// window owns it through m_services.
class MainWindowServices : public EditorServices {
public:
    explicit MainWindowServices(MainWindow& w)
        : m_w(w)
    {
    }

    void InsertText(const QString& text) override
    {
        // With no current editor the text is dropped, and nothing changes.
        if (m_w.m_currentEditor)
            Insertion::InsertText(insertionContext(), text);
    }
    void WrapSelection(const QString& tag, const QString& attributes) override
    {
        if (m_w.m_currentEditor)
            Insertion::WrapSelection(insertionContext(), tag, attributes);
    }
    DocumentEditor* CurrentEditor() override { return m_w.m_currentEditor; }
    QString documentPath() const override
    {
        // The untitled document's hint is a caption, not a file.
        const QString hint = m_w.m_documents->currentHint();
        // An untitled document gives an empty path, so callers can test isEmpty to tell that no
        // file exists.
        return hint.startsWith(Insertion::Untitled) ? QString() : hint;
    }
    PageEncoding documentEncoding() const override { return m_w.m_documents->currentEncoding(); }
    bool saveDocument() override { return m_w.m_documents->SaveDocument(); }
    QString projectPath() const override { return m_w.m_projects->ProjectPath(); }
    QString ResourcePath(const QString& filePath) override
    {
        // The path is resolved against the current document's hint and the program settings.
        return Insertion::ResourcePath(filePath, m_w.m_documents->currentHint(), m_w.m_settings, &m_w);
    }
    // Gives false when no editor is open.
    bool IsCaretInsideTag() override { return m_w.m_currentEditor && Insertion::IsCaretInsideTag(*m_w.m_currentEditor); }
    QString EditTagAttributes(const QString& tag) override
    {
        const auto& dialog = m_w.m_options.entryPoints.tagAttributes;
        // Without the dialog the attributes come back empty.
        return dialog ? dialog(*this, tag) : QString();
    }
    QString EditStyle(const QString& style) override
    {
        const auto& dialog = m_w.m_options.entryPoints.cssEditor;
        // Without the CSS editor the style comes back unchanged, so the caller keeps what it had.
        return dialog ? dialog(*this, style) : style;
    }
    void ShowHelp(const QString& page) override { m_w.m_help->load(page); }
    // A dialog opened from a modal one (the CSS editor from a style button)
    // stacks above it.
    QWidget* dialogParent() override
    {
        // activeModalWidget is the innermost modal widget, so a dialog opened from it is stacked
        // above it.
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        return &m_w;
    }
    bool runCommand(const QString& key) override { return m_w.m_commands->run(key); }
    void markEncodingIso() override
    {
        if (DocumentTab* t = m_w.m_documents->currentTab())
            t->setEncoding(PageEncoding::Iso);
    }
    void newDocument() override { m_w.m_documents->NewDocument({}); }
    void openDocument(const QString& path) override { m_w.m_documents->OpenDocument(path); }
    ProgramSettings& settings() override { return m_w.m_settings; }
    SettingsStore& store() override { return *m_w.m_store; }
    Highlighters* highlighters() override { return &m_w.highlighters(); }
    QString LastInserted() override { return m_w.m_lastInserted; }
    std::optional<QString> chooseDocumentFile() override
    {
        Prompt::FileQuestion q;
        q.caption = QStringLiteral("Otwórz dokument:");
        const QString project = m_w.projects().ProjectPath();
        // The dialog starts in the project folder, with a trailing backslash, or else in the
        // user's home folder.
        q.folder = project.isEmpty() ? QDir::homePath() : WithBackslash(project);
        q.filter = DocumentText::filterOf(DocumentText::openTypes());
        const auto chosen = Prompt::instance().openFile(&m_w, q);
        // A cancelled dialog and an empty choice both give nullopt.
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        return chosen;
    }
    int documentCount() override { return m_w.m_documentTabs->count(); }
    int currentDocument() override { return m_w.m_documentTabs->currentIndex(); }
    void selectDocument(int index) override
    {
        // An index outside the tabs, such as -1, is ignored.
        if (index < 0 || index >= m_w.m_documentTabs->count())
            return;
        m_w.m_documents->selectDocument(index);
    }
    QString documentCaption() override { return m_w.m_documents->currentCaption(); }
    void showMainPage(const QString& name) override
    {
        // The loop does not stop at a match, so a later page with the same name wins. An unknown
        // name leaves the current page as it is.
        for (int i = 0; i < m_w.m_mainPages->count(); ++i)
            if (m_w.m_mainPages->widget(i)->objectName() == name)
                m_w.m_mainPages->setCurrentIndex(i);
    }
    QString currentMainPage() const override
    {
        const QWidget* page = m_w.m_mainPages->currentWidget();
        // Gives an empty name when no page is current.
        return page ? page->objectName() : QString();
    }

    void newDocumentFrom(const QString& templatePath) override { m_w.m_documents->NewDocument(templatePath); }
    void fillTemplateFields() override { m_w.m_documents->FillTemplateFields(); }
    void markDocumentModified() override { m_w.m_documents->markModified(); }

private:
    // The context is built fresh on each call, so it carries the current editor and the settings
    // as they are now. Its last part, which runs when called, switches to the code page only if
    // another page is shown.
    Insertion::Context insertionContext()
    {
        MainWindow& w = m_w;
        // The options are read from m_settings at this call, so changing a setting later does not
        // affect a context already made.
        return {w.m_currentEditor, Insertion::Options::from(w.m_settings), &w.m_lastInserted, &w, [&w] {
                    if (w.m_mainPages->currentWidget() != w.m_codePage)
                        w.m_mainPages->setCurrentWidget(w.m_codePage);
                }};
    }

    MainWindow& m_w;
};

std::unique_ptr<EditorServices> MainWindow::makeServices() { return std::make_unique<MainWindowServices>(*this); }
