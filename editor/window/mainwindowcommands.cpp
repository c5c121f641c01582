// The main window's commands: the command table and its enabling rules,
// the document switch, and the handlers the window registers for itself and
// its documents.
#include "editor/documents/documents.h"
#include "editor/documents/insertion.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "editor/window/mainwindowtoolbars.h"
#include "editor/window/recentfiles.h"
#include "platform/ui/actions.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QFileSystemModel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

#include <vector>

using MainWindowToolbars::kToolbars;
using MainWindowToolbars::ToolbarDef;

// Builds the command table over the menu bar and the toolbars, found by object name. Each item's
// action is then given to m_actions with a rule that calls ruleFor with the item's index, so the
// rule reads the table each time it is evaluated. m_actions, m_recentFiles and m_documents are
// dereferenced here or in the handlers set here, so they must exist before this runs.
void MainWindow::buildCommands()
{
    // The toolbars are keyed by objectName. With a duplicate name QHash::insert keeps the last
    // one, so every toolbar needs a distinct name.
    QHash<QString, QToolBar*> byName;
    for (QToolBar* tb : toolbars())
        byName.insert(tb->objectName(), tb);
    m_commands = std::make_unique<CommandTable>(this, menuBar(), byName);

    const QList<CommandTable::Item>& items = m_commands->items();
    // The index i is captured by value and ruleFor looks the item up again, so the items list must
    // keep its order once the rules are added.
    for (int i = 0; i < items.size(); ++i)
        m_actions->add(items.at(i).action, [this, i] { return ruleFor(*m_commands, i); });
    // The menus named in documentSwitched entries follow only the document-controls switch.
    // Entries that name a toolbar instead are handled through setToolbarEnabled in
    // setDocumentControls.
    for (const DocumentSwitched& s : CommandTable::documentSwitched())
        if (s.menu)
            m_actions->add(m_commands->menu(QString::fromUtf8(s.menu))->menuAction(), [this] { return m_documentControls; });

    // The recent-files submenu is found by its full menu path, and RecentFiles fills it.
    m_recentFilesMenu = m_commands->menu(QStringLiteral("&Plik/Otwórz po&nownie"));
    m_recentFiles->attach(m_recentFilesMenu);
    // Picking a recent entry opens that path as a document.
    connectGuarded(m_recentFiles.get(), &RecentFiles::clicked, this,
                   [this](const QString& path) { m_documents->OpenDocument(path); });
    connectGuarded(m_recentFiles.get(), &RecentFiles::clearRequested, this, [this] { m_recentFiles->clear(); });

    // Each visibility change of a toolbar, whether made by the user or by code, refreshes the
    // ticks of the toolbar items.
    for (const ToolbarDef& def : kToolbars)
        connect(toolbar(QString::fromLatin1(def.name)), &QToolBar::visibilityChanged, this,
                &MainWindow::updateTicks);
}

// The checks run in order and the first one that fails returns false. For example, a Selection
// command whose toolbar is disabled returns false before the editor is asked. Items with no
// enabling case listed below are enabled.
bool MainWindow::ruleFor(const CommandTable& table, int item) const
{
    const CommandTable::Item& it = table.items().at(item);
    const Command& row = *it.row;
    // Only an item placed on a toolbar follows that toolbar's disabled state. A menu item of the
    // same command is judged by the later checks alone.
    if (it.onToolbar && m_disabledToolbars.contains(toolbar(QString::fromLatin1(row.toolbar))))
        return false;
    // Document commands stay off while the document controls are switched off.
    if (row.document && !m_documentControls)
        return false;
    // A row with a handler name is also gated by the table's condition for that name.
    if (row.handler && !table.conditionHolds(QString::fromLatin1(row.handler)))
        return false;
    // With three tabs open but the preview page showing, EditPage commands are off.
    if (row.enabling == Enabling::EditPage)
        return documentOnEditPage();
    // Modified does not require the code page, so it can be on while another main page shows.
    if (row.enabling == Enabling::Modified)
        return m_currentEditor && m_currentEditor->isModified();
    if (row.enabling == Enabling::CanUndo)
        return documentOnEditPage() && m_currentEditor && m_currentEditor->canUndo();
    if (row.enabling == Enabling::CanRedo)
        return documentOnEditPage() && m_currentEditor && m_currentEditor->canRedo();
    if (row.enabling == Enabling::Selection)
        return documentOnEditPage() && m_currentEditor && m_currentEditor->hasSelection();
    if (row.enabling == Enabling::CanPaste)
        return documentOnEditPage() && m_currentEditor && m_currentEditor->canPaste();
    return true;
}

// ---------------------------------------------------------------- commands

void MainWindow::setToolbarEnabled(QToolBar* tb, bool enabled)
{
    // A null toolbar is ignored.
    if (!tb)
        return;
    // removeAll before append keeps at most one entry per toolbar. Disabling a toolbar twice
    // therefore still needs only one enable to clear it.
    m_disabledToolbars.removeAll(tb);
    if (!enabled)
        m_disabledToolbars.append(tb);
    // The toolbar's actions are set directly, and updateAll then re-evaluates every rule. While
    // the toolbar is listed as disabled, ruleFor keeps its items off.
    for (QAction* a : tb->actions())
        a->setEnabled(enabled);
    m_actions->updateAll();
}

void MainWindow::DisableDocumentControls() { setDocumentControls(false); }

void MainWindow::EnableDocumentControls()
{
    setDocumentControls(true);
    // Also schedules a repaint of the window.
    update();
}

// One switch covers the link checker, the document-switched toolbars, the tag editor page and the
// MySQL panel, followed by a full re-evaluation. m_tagEditorPage and m_mysql must already exist.
void MainWindow::setDocumentControls(bool on)
{
    m_documentControls = on;
    // The link checker may not have been created yet, or may have no widget.
    if (m_linkChecker && m_linkChecker->widget())
        m_linkChecker->widget()->setEnabled(on);
    for (const DocumentSwitched& s : CommandTable::documentSwitched())
        if (s.toolbar)
            setToolbarEnabled(toolbar(QString::fromLatin1(s.toolbar)), on);
    m_tagEditorPage->setEnabled(on);
    m_mysql->setDocumentControlsEnabled(on);
    updateActions();
}

bool MainWindow::documentOnEditPage() const
{
    // Both conditions must hold: at least one tab, and the code page as the current main page.
    return m_documentTabs->count() > 0 && m_mainPages->currentWidget() == m_codePage;
}

void MainWindow::updateActions()
{
    // Runs the enabling rules first and then the visibility ticks.
    m_actions->updateAll();
    updateTicks();
}

void MainWindow::updateTicks()
{
    // Before the command table exists there are no actions to tick.
    if (!m_commands)
        return;
    for (const ToolbarDef& def : kToolbars)
        if (QAction* a = m_commands->action(QString::fromLatin1(def.visibilityAction)))
            a->setChecked(!toolbar(QString::fromLatin1(def.name))->isHidden());
    // The resources item is ticked while the left panel is not hidden.
    if (QAction* a = m_commands->action(QStringLiteral("zasoby_ch")))
        a->setChecked(!m_leftPages->isHidden());
}

void MainWindow::toggleToolbar(QToolBar* tb)
{
    // Flips the toolbar's visibility: a hidden toolbar is shown, a shown one hidden.
    tb->setVisible(tb->isHidden());
    updateTicks();
}

void MainWindow::showError(const QString& message) { ErrorBox::show(message); }

void MainWindow::pageChanged(int index)
{
    // QTabWidget::widget gives nullptr for an index out of range, such as -1, and then neither
    // branch runs.
    QWidget* page = m_mainPages->widget(index);
    // What a page's entry handler throws is dropped. The code page and the
    // preview get theirs with their windows.
    try {
        if (page == m_sqlResultsPage)
            m_mysql->resultsPageShown();
        else if (page == m_diagramPage)
            diagramEntered();
    } catch (...) {
    }
    // The enabling rules depend on the current page through documentOnEditPage, so they are
    // re-evaluated.
    m_actions->scheduleUpdate();
}

// The page diagram draws the current document as last saved, so an untitled
// one is saved first; the diagram itself is made on the first entry.
void MainWindow::diagramEntered()
{
    // With no document open the page stays empty.
    if (m_documentTabs->count() == 0)
        return;
    if (m_documents->currentHint().startsWith(Insertion::Untitled)) {
        const bool save = Prompt::instance().yesNo(
            this, QStringLiteral("Pytanie:"),
            QStringLiteral("Dokument, który chcesz obejrzeć musi zostać przedtem zapisany. Czy chcesz teraz "
                           "zapisać plik?"));
        if (!save) {
            // Declining goes back to the code page, which runs pageChanged again for that page.
            m_mainPages->setCurrentWidget(m_codePage);
            return;
        }
        // A cancelled save still shows the page: the diagram then says the
        // untitled document is no file.
        m_documents->SaveDocumentAs();
    }
    // The diagram is made lazily on the first entry. If the entry point is absent or returns null
    // the page stays empty, and a later entry tries again.
    if (!m_diagram) {
        const auto& make = m_options.entryPoints.diagram;
        if (!make)
            return;
        m_diagram = make(*this);
        if (!m_diagram)
            return;
        // The widget is added to the page's layout once, on creation, so the page must have a
        // layout.
        if (QWidget* w = m_diagram->widget())
            m_diagramPage->layout()->addWidget(w);
    }
    if (QWidget* w = m_diagram->widget())
        w->show();
    m_diagram->showDocument(m_documents->currentHint());
}

// ---------------------------------------------------------------- the window's commands

// The document commands' handlers ("&Plik", "&Ogonki", the editors' popup).
void MainWindow::registerDocumentCommands()
{
    // Each handler gets the Documents object. The keys are the handler names of the command items.
    m_commands->setHandlers(m_documents.get(), {
                                                   {"Pusty1Click", [](Documents& d) { d.NewDocument({}); }},
                                                   {"Otwrz1Click", [](Documents& d) { d.OpenDocument({}); }},
                                                   {"Nowyzdomy1Click", [this](Documents& d) {
                                                        // A template that cannot be read leaves its empty
                                                        // tab and fills nothing.
                                                        d.NewDocument(m_settings.DefaultTemplate);
                                                        // The template fields are filled in the tab that
                                                        // NewDocument just opened.
                                                        d.FillTemplateFields();
                                                    }},
                                                   {"Zapisz1Click", &Documents::SaveDocument},
                                                   {"Zapiszjako1Click", &Documents::SaveDocumentAs},
                                                   {"Zapiszjakoszablon1Click", &Documents::SaveAsTemplate},
                                                   {"Zapiszwszystkiedokumenty1Click", &Documents::SaveAll},
                                                   {"Zamknijplik1Click", &Documents::CloseDocument},
                                                   {"Zamknijwszytskie1Click", &Documents::CloseAll},
                                                   {"naisoExecute", &Documents::convertToIso},
                                                   {"nacpExecute", &Documents::convertToWindowsCodePage},
                                                   {"Otwrzplikpodkursorem1Click", &Documents::OpenFileUnderCaret},
                                               });
}

void MainWindow::registerCommands()
{
    registerDocumentCommands();
    // Each toolbar's toggle handler is named after its visibility item plus "Execute".
    std::vector<CommandTable::Handler<MainWindow>> handlers;
    for (const ToolbarDef& def : kToolbars)
        handlers.push_back({QString::fromLatin1(def.visibilityAction) + QStringLiteral("Execute"),
                            [tb = toolbar(QString::fromLatin1(def.name))](MainWindow& w) { w.toggleToolbar(tb); }});
    handlers.push_back({"zasoby_chExecute", [](MainWindow& w) {
                            // Flips the left panel's visibility, just as toggleToolbar does for a
                            // toolbar.
                            w.m_leftPages->setVisible(w.m_leftPages->isHidden());
                            w.updateTicks();
                        }});
    handlers.push_back({"Koniecprogramu1Click", &MainWindow::close});
    // Without the link-checker entry point its command gets no handler.
    if (m_options.entryPoints.linkChecker)
        handlers.push_back({"ToolbarButton9728Click", &MainWindow::checkLinks});
    handlers.push_back({"insertcolorExecute", &MainWindow::insertColour});
    // Each entry pairs a menu item with the settings flag it flips. The handler name is the item
    // name plus "Click".
    const std::pair<const char*, bool ProgramSettings::*> options[] = {
        {"Wewstawianiuna1", &ProgramSettings::EscapeDoubleQuotes},
        {"Wewstawianiuzamiena1", &ProgramSettings::EscapeSingleQuotes},
        {"agimaymiliteramizgodnezXHTMLbeta1", &ProgramSettings::LowercaseTags},
    };
    for (const auto& [item, option] : options)
        handlers.push_back({QString::fromLatin1(item) + QStringLiteral("Click"),
                            [item, option](MainWindow& w) { w.flipInsertionOption(w.m_settings.*option, item); }});
    m_commands->setHandlers(this, handlers);
}

// A visible checker lists the now current document's links; a hidden one is
// never shown again, a new one takes its place.
void MainWindow::checkLinks()
{
    // A new checker, created undocked, replaces one that is missing, has no widget or is hidden.
    if (!m_linkChecker || !m_linkChecker->widget() || !m_linkChecker->widget()->isVisible())
        createLinkChecker(false);
    // Creating the checker may still leave none, and then nothing is parsed.
    if (!m_linkChecker)
        return;
    m_linkChecker->parse();
    if (QWidget* w = m_linkChecker->widget())
        w->show();
}

void MainWindow::insertColour()
{
    // Without the palette entry point the command does nothing.
    if (!m_options.entryPoints.colorPalette)
        return;
    // A palette that returns no colour, as when it is cancelled, inserts nothing.
    if (const auto colour = m_options.entryPoints.colorPalette(*m_services))
        m_services->InsertText(*colour);
}

void MainWindow::flipInsertionOption(bool& option, const char* item)
{
    // The tick goes on the item without the "Click" suffix, so it matches the flag after the flip.
    option = !option;
    if (QAction* a = m_commands->action(QString::fromLatin1(item)))
        a->setChecked(option);
}

void MainWindow::openFromFilePanel()
{
    // Nothing opens if the list's model is not a QFileSystemModel or no entry is current.
    auto* model = qobject_cast<QFileSystemModel*>(m_fileList->model());
    const QModelIndex index = m_fileList->currentIndex();
    if (model && index.isValid())
        m_documents->OpenFromFilePanel(model->filePath(index));
}
