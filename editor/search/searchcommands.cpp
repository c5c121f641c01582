/*
 * The search and printing commands act on whichever editor is current when they run, and most of
 * them return quietly when none is open. Every find window opened here shares this object's
 * SearchMemory, so find-again repeats whatever search a window last stored there. The printer
 * comes from the factory on first need and is then kept, so choices made in the printer set-up
 * dialog carry over to later prints.
 */
#include "editor/search/searchcommands.h"

#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/prompt.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

const QString kProgramTitle = QStringLiteral("Tervion Software: Kestrune 4.1 PHP");

// High-resolution printer for the system's default queue; nullptr when the system reports none,
// which print and printerSetup turn into a warning.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

} // namespace

SearchCommands::SearchCommands(EditorServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_printerFactory(defaultPrinter)
{
}

SearchCommands::~SearchCommands() = default;

std::span<const CommandHandler<SearchCommands>> SearchCommands::handlers()
{
    // A function-local static, built once and shared by every SearchCommands; the returned span
    // points into it. Only the find-again row has an availability check, so the others are gated
    // only by the table's own enabling.
    static const CommandHandler<SearchCommands> rows[] = {
        {"szukajExecute", [](SearchCommands& c) { c.openFindWindow(FindWindow::FindPage); }},
        {"zastapExecute", [](SearchCommands& c) { c.openFindWindow(FindWindow::ReplacePage); }},
        {"ponownieExecute", &SearchCommands::findAgain, &SearchCommands::canFindAgain},
        {"gotolineExecute", &SearchCommands::goToLine},
        {"printExecute", &SearchCommands::print},
        {"Ustawieniadrukarki1Click", &SearchCommands::printerSetup},
    };
    return rows;
}

FindWindow* SearchCommands::openFindWindow(FindWindow::Page page)
{
    // Owned by the main window only so that it goes with it; it closes itself.
    auto* window = new FindWindow(m_services, m_memory, page, m_services.dialogParent());
    window->show();
    return window;
}

void SearchCommands::findAgain()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor || m_memory.LastSearchText.isEmpty())
        return;
    // The stored option bits are cast straight to the editor's flags, so they must use the same
    // bit values as DocumentEditor::SearchFlags.
    editor->find(m_memory.LastSearchText, DocumentEditor::SearchFlags(m_memory.SearchOptions));
}

void SearchCommands::goToLine()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    const auto answer = Prompt::instance().inputText(
        m_services.dialogParent(), QStringLiteral("Przejdź do linii:"),
        QStringLiteral("Podaj numer linii (zakres 0 - ") + QString::number(editor->lineCount()) + u')',
        QStringLiteral("0"));
    // nullopt means the prompt was cancelled; an empty answer is also treated as a cancel.
    if (!answer || answer->isEmpty())
        return;
    bool ok = false;
    // Trimming lets " 12 " parse as 12, while "12a" or "abc" fails and is shown back in the
    // message below. The number is passed on without a range check against lineCount, and the
    // caret keeps its column.
    const int line = answer->trimmed().toInt(&ok);
    if (!ok) {
        Prompt::instance().info(m_services.dialogParent(), kProgramTitle,
                                *answer + QStringLiteral(" to nie numer linii :)"));
        return;
    }
    editor->setCaret(line, editor->caret().column);
    editor->ensureCaretVisible();
    editor->setFocus();
}

QPrinter* SearchCommands::printer()
{
    // The factory runs only while no printer is held; a null result leaves m_printer empty, so the
    // next call asks again. An empty factory means there is never a printer.
    if (!m_printer && m_printerFactory)
        m_printer = m_printerFactory();
    return m_printer.get();
}

bool SearchCommands::print()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return false;
    QPrinter* out = printer();
    if (!out) {
        Prompt::instance().warning(m_services.dialogParent(), QStringLiteral("Drukowanie:"),
                                   QStringLiteral("Nie można drukować: nie zainstalowano żadnej drukarki."));
        return false;
    }
    // Reset on every print, so a copy count chosen in the set-up dialog is not kept.
    out->setCopyCount(1);
    // Left 25, right 15, top 25, bottom 25 mm; the title takes its own
    // line above the text.
    out->setPageMargins(QMarginsF(25, 25, 15, 25), QPageLayout::Millimeter);
    const bool printed = editor->print(*out, m_services.documentCaption());
    if (!printed)
        Prompt::instance().warning(m_services.dialogParent(), QStringLiteral("Drukowanie:"),
                                   QStringLiteral("Nie udało się wydrukować dokumentu."));
    return printed;
}

void SearchCommands::printerSetup()
{
    QPrinter* out = printer();
    if (!out) {
        Prompt::instance().warning(m_services.dialogParent(), QStringLiteral("Ustawienia drukarki:"),
                                   QStringLiteral("Nie zainstalowano żadnej drukarki."));
        return;
    }
    // The dialog edits the kept printer in place, so the next print uses what was chosen here.
    Prompt::instance().printer(m_services.dialogParent(), QStringLiteral("Ustawienia drukarki"), out);
}
