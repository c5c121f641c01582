/*
 * Wires the typing aids and the editing commands into the program's entry points. The editorAids
 * factory builds one MainEditorAids for each main window. It owns a TypingAids, moves the window's
 * pages into a new central widget with the hint panel beneath them, binds "ManualPHP1Click", keeps
 * the popup's check marks current, and passes each editor's creation and closing to attach and
 * release. The commands hook binds the edit, line-number, column-mode and bookmark handler names
 * of a command table to EditCommands calls on the services.
 */
#include "editor/typing/typingbridge.h"

#include "editor/typing/editcommands.h"
#include "editor/typing/typingaids.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include <vector>

namespace {

class MainEditorAids : public EditorAids {
public:
    // The lambda captures the window by reference and asks it for the function list on every call,
    // so the list is never copied here.
    explicit MainEditorAids(MainWindow& w)
        : m_aids(w.services(), [&w]() -> const QStringList& { return w.completionWords().phpFunctions(); })
    {
        // php_hint: a strip under the pages.
        QWidget* pages = w.takeCentralWidget();
        // The pages get stretch 1 and so all the spare height, while the hint panel takes only its
        // own size. With zero margins and spacing the pages lose nothing while the panel is
        // hidden.
        auto* central = new QWidget(&w);
        central->setObjectName(QStringLiteral("central"));
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(pages, 1);
        layout->addWidget(m_aids.hintPanel());
        w.setCentralWidget(central);

        w.commands().setHandlers(&m_aids, {{"ManualPHP1Click", &TypingAids::openManualForWordAtCaret}});
        if (QAction* manual = w.commands().action(QStringLiteral("ManualPHP1")))
            w.editorPopup()->setDefaultAction(manual);
        // The check marks show the current editor's state.
        QObject::connect(w.editorPopup(), &QMenu::aboutToShow, &w, [&w] {
            // Read each time the popup opens. With no current editor the line-number mark falls
            // back to the setting and the column mark is cleared.
            DocumentEditor* e = w.CurrentEditor();
            if (QAction* a = w.commands().action(QStringLiteral("linie_ch")))
                a->setChecked(e ? e->lineNumbersVisible() : w.settings().ShowLineNumbers);
            if (QAction* a = w.commands().action(QStringLiteral("columns")))
                a->setChecked(e && e->columnSelectionMode());
        });
    }
    void editorCreated(DocumentEditor* editor) override { m_aids.attach(editor); }
    void editorClosing(DocumentEditor* editor) override { m_aids.release(editor); }

private:
    TypingAids m_aids;
};

// Index n - 1 holds bookmark n's handler name: "N41Click" sets bookmark 4 and "N42Click" goes to
// it. Both arrays need exactly nine entries for the loop below.
const char* const kSetBookmark[] = {"N110Click", "N210Click", "N310Click", "N41Click", "N51Click",
                                    "N61Click", "N71Click", "N81Click", "N91Click"};
const char* const kGotoBookmark[] = {"N111Click", "N211Click", "N311Click", "N42Click", "N52Click",
                                     "N62Click", "N72Click", "N82Click", "N92Click"};

} // namespace

void InstallTypingAids(EntryPoints& entryPoints)
{
    entryPoints.editorAids = [](MainWindow& w) -> std::unique_ptr<EditorAids> {
        return std::make_unique<MainEditorAids>(w);
    };
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        std::vector<CommandTable::Handler<EditorServices>> handlers = {
            {"EditUndo1Execute", &EditCommands::undo},
            {"Action1Execute", &EditCommands::redo},
            {"EditCut1Execute", &EditCommands::cut},
            {"EditCopy1Execute", &EditCommands::copy},
            {"EditPaste1Execute", &EditCommands::paste},
            {"EditDelete1Execute", &EditCommands::deleteSelection},
            {"EditSelectAll1Execute", &EditCommands::selectAll},
            // The check marks follow at once.
            {"linie_chExecute",
             [&table](EditorServices& s) {
                 // The mark is set right away from the setting, because the popup's aboutToShow
                 // refresh runs only the next time the popup opens.
                 EditCommands::toggleLineNumbers(s);
                 if (QAction* a = table.action(QStringLiteral("linie_ch")))
                     a->setChecked(s.settings().ShowLineNumbers);
             }},
            {"columnsExecute",
             [&table](EditorServices& s) {
                 EditCommands::toggleColumnMode(s);
                 if (QAction* a = table.action(QStringLiteral("columns")))
                     a->setChecked(s.CurrentEditor() && s.CurrentEditor()->columnSelectionMode());
             }},
        };
        // n is captured by value, so each of the eighteen handlers keeps its own bookmark number.
        for (int n = 1; n <= 9; ++n) {
            handlers.push_back({kSetBookmark[n - 1], [n](EditorServices& s) { EditCommands::setBookmark(s, n); }});
            handlers.push_back({kGotoBookmark[n - 1], [n](EditorServices& s) { EditCommands::gotoBookmark(s, n); }});
        }
        table.setHandlers(&services, handlers);
    });
}
