// The main window's documents and insertion services: the window is the
// host of Documents, and its handlers and services run the operations of
// editor/documents and editor/insertion on its own fields and settings.
#include "editor/commandtable.h"
#include "editor/documents.h"
#include "editor/insertion.h"
#include "editor/kestr_mainfrm.h"
#include "editor/recentfiles.h"
#include "platform/ui/actions.h"
#include "platform/ui/errorbox.h"

#include <QAction>
#include <QFileSystemModel>
#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

// Adapts the main window to the DocumentHost interface that Documents calls back into. Each
// override reads or writes the window's fields or forwards to its services. Friendship with
// Tfrm_mainfrm lets templateUpdate and editorCreated reach m_options and m_tagEditor.
class MainDocumentHost : public DocumentHost {
public:
    explicit MainDocumentHost(Tfrm_mainfrm& w)
        : m_w(w)
    {
    }

    QWidget* dialogParent() override { return &m_w; }
    QTabWidget* documentTabs() override { return m_w.pgcntrl_docs; }
    Highlighters& highlighters() override { return m_w.highlighters(); }
    // Post-increment hands out the current counter and then advances it. With DocCounter at 1, the
    // first document gets 1 and the counter becomes 2, so no two documents share a number.
    int nextDocumentNumber() override { return m_w.DocCounter++; }
    void showEditPage() override
    {
        if (m_w.pgcntrl_main->currentWidget() != m_w.tbs_edit)
            m_w.pgcntrl_main->setCurrentWidget(m_w.tbs_edit);
    }
    void enableDocumentControls() override { m_w.EnableDocumentControls(); }
    void disableDocumentControls() override { m_w.DisableDocumentControls(); }
    QString projectPath() override { return m_w.frm_projects().ProjectPath(); }
    void addRecentFile(const QString& path) override
    {
        // Adds the path only when it is absent, so reopening a file already in the list does not
        // duplicate it.
        if (!m_w.MRUManager1().items().contains(path))
            m_w.MRUManager1().add(path);
    }
    bool showLineNumbers() override { return m_w.ShowLineNumbers; }
    void currentEditorChanged(DocumentEditor* editor) override
    {
        // Dialogs and the insertion services work on this pointer. The update is scheduled so the
        // enabling rules follow the newly selected editor.
        m_w.CurrentEditor = editor;
        m_w.actions().scheduleUpdate();
    }
    void encodingTicks(bool iso, bool win) override
    {
        // Ticks the two encoding commands from the document's state. A name missing from the
        // command table is skipped rather than dereferenced.
        if (QAction* a = m_w.commands().action(QStringLiteral("naiso")))
            a->setChecked(iso);
        if (QAction* a = m_w.commands().action(QStringLiteral("nacp")))
            a->setChecked(win);
    }
    QLabel* statusPanel(int index) override { return m_w.statusPanel(index); }
    void documentStateChanged() override { m_w.actions().scheduleUpdate(); }
    void templateUpdate(const QString& templatePath, const QStringList& links) override
    {
        // The template-update dialog is optional; when no entry point is installed, nothing
        // happens.
        if (const auto& dialog = m_w.m_options.entryPoints.templateUpdate)
            dialog(m_w, templatePath, links);
    }
    void editorCreated(DocumentEditor* editor) override
    {
        editor->setContextMenu(m_w.menu_doc);
        // The keys of the window's commands reach them from the editor; the
        // editor keeps the rest of its own (undo, clipboard ...).
        for (const CommandTable::Item& item : m_w.commands().items())
            for (const QKeySequence& key : item.action->shortcuts())
                editor->releaseKey(key);
        // The window is the connection's context object, and the lambda goes through this host,
        // which the window owns in m_documentHost. A double click in any editor is routed to the
        // tag editor panel.
        connectGuarded(editor, &DocumentEditor::doubleClicked, &m_w, [this] { m_w.m_tagEditor->EditorDblClick(); });
    }

private:
    // The window owns this host through m_documentHost, so the reference outlives every call
    // Documents makes.
    Tfrm_mainfrm& m_w;
};

void Tfrm_mainfrm::buildDocuments()
{
    // The host is made first because Documents keeps it by reference. m_documentHost is declared
    // before m_documents, so the documents are destroyed before their host.
    m_documentHost = std::make_unique<MainDocumentHost>(*this);
    m_documents = std::make_unique<Documents>(*m_documentHost);

    // m_commands and pgcntrl_docs are dereferenced here, so the command table and the main pages
    // must already be built.
    menu_doc = m_commands->menu(QStringLiteral("menu_doc"));
    menu_docs = m_commands->menu(QStringLiteral("menu_docs"));
    // Items of the main menu that the popups show too.
    if (QAction* a = m_commands->action(QStringLiteral("insertcolor")))
        menu_doc->insertAction(menu_doc->actions().value(0), a);
    // value(0) yields null for an empty popup, and inserting before null appends. Either way the
    // shared item lands first or alone.
    if (QAction* a = m_commands->action(QStringLiteral("Zamknijplik1")))
        menu_docs->insertAction(menu_docs->actions().value(0), a);
    // The popup's own shortcuts (F4, F6) work wherever the window has the focus.
    addActions(menu_doc->actions());

    pgcntrl_docs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pgcntrl_docs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // tabAt returns -1 when the click misses every tab, and then no menu opens. Otherwise the
        // clicked tab is made current first, so the popup's commands act on that document.
        const int index = pgcntrl_docs->tabBar()->tabAt(at);
        if (index < 0)
            return;
        pgcntrl_docs->setCurrentIndex(index);
        menu_docs->popup(pgcntrl_docs->tabBar()->mapToGlobal(at));
    });
}

// ---------------------------------------------------------------- documents

void Tfrm_mainfrm::AddDocumentTab() { m_documents->AddDocumentTab(); }
// These forward unchanged to Documents; CloseAllDocuments maps to CloseAll, and the path and
// caption come from the active tab's hint and caption.
void Tfrm_mainfrm::SelectCurrentEditor() { m_documents->SelectCurrentEditor(); }
void Tfrm_mainfrm::NewDocument(const QString& templatePath) { m_documents->NewDocument(templatePath); }
void Tfrm_mainfrm::OpenDocument(const QString& path) { m_documents->OpenDocument(path); }
bool Tfrm_mainfrm::SaveDocument() { return m_documents->SaveDocument(); }
bool Tfrm_mainfrm::SaveDocumentAs() { return m_documents->SaveDocumentAs(); }
bool Tfrm_mainfrm::SaveEditorTextTo(const QString& path) { return m_documents->SaveEditorTextTo(path); }
bool Tfrm_mainfrm::CloseDocument() { return m_documents->CloseDocument(); }
bool Tfrm_mainfrm::CloseAllDocuments() { return m_documents->CloseAll(); }
void Tfrm_mainfrm::FillTemplateFields() { m_documents->FillTemplateFields(); }
void Tfrm_mainfrm::UpdateStatusBar() { m_documents->UpdateStatusBar(); }
QString Tfrm_mainfrm::documentPath() const { return m_documents->currentHint(); }
QString Tfrm_mainfrm::documentCaption() const { return m_documents->currentCaption(); }

void Tfrm_mainfrm::Pusty1Click() { NewDocument({}); }

void Tfrm_mainfrm::Nowyzdomy1Click()
{
    // A template that cannot be read leaves its empty tab and fills nothing.
    NewDocument(DefaultTemplate);
    // Runs on the editor that NewDocument just made current.
    FillTemplateFields();
}

void Tfrm_mainfrm::Szablon1Click()
{
    // Opening from a template is optional; without the entry point, the command does nothing.
    if (m_options.entryPoints.newFromTemplate)
        m_options.entryPoints.newFromTemplate(*this);
}

void Tfrm_mainfrm::Otwrz1Click() { OpenDocument({}); }
void Tfrm_mainfrm::Zapisz1Click() { SaveDocument(); }
void Tfrm_mainfrm::Zapiszjako1Click() { SaveDocumentAs(); }
void Tfrm_mainfrm::Zapiszjakoszablon1Click() { m_documents->SaveAsTemplate(); }
void Tfrm_mainfrm::Zapiszwszystkiedokumenty1Click() { m_documents->SaveAll(); }
void Tfrm_mainfrm::Zamknijplik1Click() { CloseDocument(); }
void Tfrm_mainfrm::Zamknijwszytskie1Click() { CloseAllDocuments(); }
void Tfrm_mainfrm::Koniecprogramu1Click() { close(); }
void Tfrm_mainfrm::naisoExecute() { m_documents->naisoExecute(); }
void Tfrm_mainfrm::nacpExecute() { m_documents->nacpExecute(); }
void Tfrm_mainfrm::Otwrzplikpodkursorem1Click() { m_documents->OpenFileUnderCaret(); }

void Tfrm_mainfrm::ShellTreeView1DblClick()
{
    // qobject_cast gives null when the list's model is not a QFileSystemModel. Both that case and
    // an invalid current index open nothing.
    auto* model = qobject_cast<QFileSystemModel*>(lst_file->model());
    const QModelIndex index = lst_file->currentIndex();
    if (model && index.isValid())
        m_documents->OpenFromFilePanel(model->filePath(index));
}

// ---------------------------------------------------------------- services

namespace {

// A context is built afresh for each call from the current editor and the window's options.
// LastInserted is passed by address so the operation can record what it inserted, and the callback
// brings the code page forward.
Insertion::Context insertionContext(Tfrm_mainfrm& w)
{
    return {w.CurrentEditor, Insertion::Options::from(w), &w.LastInserted, &w,
            [&w] {
                if (w.pgcntrl_main->currentWidget() != w.tbs_edit)
                    w.pgcntrl_main->setCurrentWidget(w.tbs_edit);
            }};
}

} // namespace

void Tfrm_mainfrm::InsertText(const QString& text)
{
    // With no current editor, insertion does nothing.
    if (CurrentEditor)
        Insertion::InsertText(insertionContext(*this), text);
}

bool Tfrm_mainfrm::IsCaretInsideTag() { return CurrentEditor && Insertion::IsCaretInsideTag(*CurrentEditor); }

void Tfrm_mainfrm::WrapSelection(const QString& tag, const QString& attributes)
{
    if (CurrentEditor)
        Insertion::WrapSelection(insertionContext(*this), tag, attributes);
}

QString Tfrm_mainfrm::ResourcePath(const QString& filePath)
{
    // The file path is resolved against the current document's path.
    return Insertion::ResourcePath(filePath, documentPath(), *this, this);
}

void Tfrm_mainfrm::insertcolorExecute()
{
    if (!m_options.entryPoints.colorPalette)
        return;
    // The palette returns an optional colour; an empty result, such as a cancelled dialog, inserts
    // nothing.
    if (const auto colour = m_options.entryPoints.colorPalette(*this))
        InsertText(*colour);
}

namespace {

// Toggles a setting flag and mirrors it in the tick of the named command. For example,
// EscapeDoubleQuotes going from false to true checks Wewstawianiuna1. If the name is not in the
// table, only the flag changes.
void flip(Tfrm_mainfrm& w, bool& option, const char* item)
{
    option = !option;
    if (QAction* a = w.commands().action(QString::fromLatin1(item)))
        a->setChecked(option);
}

} // namespace

void Tfrm_mainfrm::Wewstawianiuna1Click() { flip(*this, EscapeDoubleQuotes, "Wewstawianiuna1"); }
void Tfrm_mainfrm::Wewstawianiuzamiena1Click() { flip(*this, EscapeSingleQuotes, "Wewstawianiuzamiena1"); }
void Tfrm_mainfrm::agimaymiliteramizgodnezXHTMLbeta1Click()
{
    flip(*this, LowercaseTags, "agimaymiliteramizgodnezXHTMLbeta1");
}
