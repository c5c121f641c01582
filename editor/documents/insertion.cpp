/*
 * Carries markup and file paths from dialogs into the open document. InsertText applies the
 * escaping and lowercase options and may ask before putting markup inside a tag. It then records
 * the text as last inserted and puts it in place of the selection, leaving the caret marker out
 * and putting the caret where the marker stood. WrapSelection goes through InsertText.
 * ResourcePath picks a relative, absolute or copied path, and copyResource warns when a copy did
 * not happen.
 */
#include "editor/documents/insertion.h"

#include "editor/base/texthelpers.h"
#include "editor/text/documenteditor.h"
#include "platform/core/textfile.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QFileInfo>

namespace Insertion {

namespace {

const QString kQuestionCaption = QStringLiteral("Pytanie:");
const QString kInsideTag = QStringLiteral("Próbujesz wstawić treśc wewnątrz znacznika. Prawdopodobnie spowoduje to "
                                          "błędy, możesz jednak kontynuować. Czy mam kontynuować?");

// False when either file cannot be opened or their sizes differ; the full contents are read and
// compared only after both checks pass.
bool sameContents(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    return fa.readAll() == fb.readAll();
}

// Copies without replacing and without making folders; says so when the
// document would then point at a file that is missing or is another one.
void copyResource(const QString& from, const QString& to, QWidget* parent)
{
    QString why;
    // A copy that failed because identical bytes already sit at the target needs no warning, since
    // the document will point at the right file.
    if (TextFile::copyNew(from, to, &why) || sameContents(from, to))
        return;
    QString text;
    if (QFileInfo::exists(to))
        text = QStringLiteral("Nie skopiowano pliku \"") + from + QStringLiteral("\": w tym miejscu jest już inny plik \"")
            + to + QStringLiteral("\", który pozostał bez zmian.");
    else
        text = QStringLiteral("Nie udało się skopiować pliku \"") + from + QStringLiteral("\" do \"") + to
            + QStringLiteral("\": ") + why;
    Prompt::instance().warning(parent, QStringLiteral("Nie skopiowano:"), text);
}

} // namespace

QString lowercaseTagSpans(const QString& text)
{
    QString out = text;
    qsizetype open = -1;
    // `open` keeps the last "<" seen, so a later "<" restarts the span: in "a<b<C>" only "<C>" is
    // lowered. A ">" with no open "<", or a "<" never closed, changes nothing.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == u'<') {
            open = i;
        } else if (c == u'>' && open >= 0) {
            for (qsizetype j = open; j <= i; ++j) {
                const char16_t u = out.at(j).unicode();
                // Only ASCII A to Z; Polish capitals and other letters keep their case.
                if (u >= u'A' && u <= u'Z')
                    out[j] = QChar(u + (u'a' - u'A'));
            }
            open = -1;
        }
    }
    return out;
}

QString applyOptions(const QString& text, const Options& options)
{
    QString out = text;
    // Double quotes are escaped before apostrophes, and lower-casing runs last; with both escapes
    // on, a"b'c becomes a\"b\'c.
    if (options.escapeDoubleQuotes)
        out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    if (options.escapeSingleQuotes)
        out.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    if (options.lowercaseTags)
        out = lowercaseTagSpans(out);
    return out;
}

qsizetype caretMarkerIndex(const QString& text)
{
    const qsizetype marker = text.indexOf(CaretMarker);
    // The U+E000 marker wins even when a "|" comes earlier: in "a|b" followed by U+E000, index 3
    // is returned and the "|" stays as text.
    return marker >= 0 ? marker : text.indexOf(u'|');
}

bool mayAskInsideTag(const QString& text)
{
    if (!text.contains(u'<'))
        return false;
    // The first character is tested against the same marker that caretMarkerIndex would take; the
    // text is non-empty here because it holds "<".
    const QChar marker = text.contains(CaretMarker) ? CaretMarker : QChar(u'|');
    if (text.at(0) == marker)
        return false;
    if (text.size() > 1 && text.at(1) == u'<')
        return false;
    // For example "a</p>" has "/" third, so the question is skipped.
    if (text.size() > 2 && text.at(2) == u'/')
        return false;
    return true;
}

bool isInsideTag(const QString& line, int column)
{
    // At column 1 or on an empty line nothing lies left of the caret.
    if (column <= 1 || line.isEmpty())
        return false;
    // The scan starts at the character just left of the 1-based column, clamped to the line's end:
    // on "<a" at column 3 it starts at index 1 and reaches "<" at index 0, giving true.
    for (qsizetype i = std::min<qsizetype>(column - 1, line.size()) - 1; i >= 0; --i) {
        if (line.at(i) == u'<')
            return true;
        if (line.at(i) == u'>')
            return false;
    }
    return false;
}

bool IsCaretInsideTag(const DocumentEditor& editor)
{
    const TextPos caret = editor.caret();
    return isInsideTag(editor.line(caret.line), caret.column);
}

bool InsertText(const Context& context, const QString& given)
{
    if (given.isEmpty() || !context.editor)
        return false;
    const QString text = applyOptions(given, context.options);
    // The edit page is shown before the question, so the user sees where the text would go.
    if (context.showEditPage)
        context.showEditPage();
    DocumentEditor& editor = *context.editor;
    if (mayAskInsideTag(text) && IsCaretInsideTag(editor)
        && !Prompt::instance().yesNo(context.parent, kQuestionCaption, kInsideTag))
        return false;
    // The stored text already has the options applied and still holds its marker.
    if (context.lastInserted)
        *context.lastInserted = text;

    // The marker is left out as the text goes in, not removed from a copy
    // (the text may hold a whole page).
    const qsizetype marker = caretMarkerIndex(text);
    // Where the text starts: the selection's first end (of a column
    // selection, the stream between its anchor and caret).
    const TextPos start = std::min(editor.anchor(), editor.caret());
    // The parts before and after the marker go in together, the marker itself left out; "<b>|</b>"
    // goes in as "<b>" and "</b>".
    if (marker >= 0)
        editor.replaceSelection(QStringView(text).left(marker), QStringView(text).sliced(marker + 1));
    else
        editor.replaceSelection(text);
    if (marker >= 0)
        editor.setCaret(DocumentEditor::advanced(start, QStringView(text).left(marker)));
    editor.ensureCaretVisible();
    editor.setFocus();
    return true;
}

QString wrapped(const QString& tag, const QString& attributes, const QString& selected)
{
    const QString name = tag.toLower();
    // Only the tag name is lower-cased here; attributes and the selection stay as given unless the
    // lowercaseTags option later changes them.
    return QLatin1Char('<') + name + attributes + QLatin1Char('>') + selected + CaretMarker + QStringLiteral("</")
        + name + QLatin1Char('>');
}

void WrapSelection(const Context& context, const QString& tag, const QString& attributes)
{
    if (!context.editor)
        return;
    InsertText(context, wrapped(tag, attributes, context.editor->selectedText()));
}

QString ResourcePath(const QString& filePath, const QString& documentPath, const ProgramSettings& settings,
                     QWidget* parent)
{
    Prompt& prompt = Prompt::instance();
    // An untitled document has no folder to be relative to.
    if (documentPath.startsWith(Untitled)) {
        prompt.info(parent, QStringLiteral("Nie zapisany"),
                    QStringLiteral("Dokument nie jest zapisany. Zostanie wstawiona ścieżka bezwzględna."));
        return filePath;
    }
    const QString folder = folderOf(documentPath);
    const QString name = fileNameOf(filePath);
    QString result;
    if (settings.PathRelative) {
        // A plain, case-sensitive prefix test; the rest of the path after the folder is what gets
        // inserted.
        if (filePath.startsWith(folder)) {
            result = filePath.mid(folder.size());
        } else if (prompt.yesNo(parent, QStringLiteral("Zapytanie:"),
                                QStringLiteral("Żądany zasób znajduje sie poza katalogiem z edytowanym dokumentem!\r\r"
                                               "TAK - skopiowac zasób do katalogu z dokumentem\r"
                                               "NIE - wstawic sciezke bezwzgledna"))) {
            copyResource(filePath, folder + name, parent);
            // The bare name is inserted even when the copy failed; copyResource has warned the
            // user by then.
            result = name;
        } else {
            result = filePath;
        }
    } else if (settings.PathAbsolute) {
        result = filePath;
    } else if (settings.PathCopy) {
        const QString separator = settings.ResourceFolder.isEmpty() ? QString() : QStringLiteral("/");
        // With an empty resource folder the name stands alone; with "img" and "a.png" the result
        // is "img/a.png".
        result = settings.ResourceFolder + separator + name;
        QString target = folder + result;
        // Only the copy target gets forward slashes; the inserted result changes only under
        // UnixSlashes.
        target.replace(u'\\', u'/');
        copyResource(filePath, target, parent);
    } else {
        result = filePath;
    }
    // This applies to every branch's result, absolute paths included.
    if (settings.UnixSlashes)
        result.replace(u'\\', u'/');
    return result;
}

} // namespace Insertion
