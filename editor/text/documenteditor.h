#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QPrinter;
class QsciScintilla;
class QsciLexer;
class QKeySequence;

// A place in the text: line and column, both 1-based. Columns count the
// line's UTF-16 units (a Polish letter is one; only characters outside the
// BMP count two, as in QString), never Scintilla's bytes.
struct TextPos {
    int line = 1;
    int column = 1;
    friend bool operator==(const TextPos&, const TextPos&) = default;
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// The editor of one document. It wraps QsciScintilla so that the rest of the
// program sees characters and lines only; nothing outside editor/text talks
// to QScintilla. Line ends inside are always LF.
class DocumentEditor : public QWidget {
    Q_OBJECT
public:
    // Same bit values as the find window's option bits.
    enum SearchFlag {
        MatchCase = 1,
        WholeWord = 2,
        Backward = 4,
        SelectionOnly = 16,
    };
    Q_DECLARE_FLAGS(SearchFlags, SearchFlag)

    explicit DocumentEditor(QWidget* parent = nullptr);
    ~DocumentEditor() override;

    // --- Text ---
    // Whole text with LF line ends.
    QString text() const;
    // The same as UTF-8, straight from the editor's buffer, without a copy
    // (saving large pages): valid only until the text next changes.
    QByteArrayView utf8View() const;
    // The same in the two pieces the editor's buffer holds it in, the second
    // going on where the first ends, so that reading moves nothing (a save
    // after typing in a large page); the second is empty where the text
    // lies in one piece.
    struct Utf8Pieces {
        QByteArrayView first, second;
    };
    Utf8Pieces utf8Pieces() const;
    // Fresh contents (a loaded file): line ends normalised, undo history
    // emptied, not modified, caret at the start.
    void loadText(const QString& text);
    // The same, letting go of the text as soon as the editor holds it (large files).
    void loadText(QString&& text);
    // The same from UTF-8 bytes with LF line ends, handed to the editor as
    // they are and let go of as soon as it holds them.
    void loadUtf8(QByteArray&& bytes);
    // The character shown as the text `shown` in a box, as a byte that is no
    // character is.
    void showCharacterAs(char32_t c, const QByteArray& shown);
    // Replaces the whole text as one undoable edit (marks modified).
    void setText(const QString& text);
    int lineCount() const;
    // Line n (1-based) without its line end; empty outside the text.
    QString line(int n) const;
    QStringList lines() const;
    int lineLength(int n) const;
    bool isEmpty() const;

    // Lone CR, LF and CR LF all become LF.
    static QString normaliseLineEnds(const QString& text);
    // Where the caret stands after `inserted` is put in at `start`.
    static TextPos advanced(TextPos start, QStringView inserted);

    // --- Caret and selection ---
    TextPos caret() const;
    // Clamped to the text: the line to 1..lineCount, the column to 1..length+1.
    void setCaret(TextPos pos);
    void setCaret(int line, int column) { setCaret(TextPos {line, column}); }
    // Offsets in UTF-16 units of text(); LF counts one.
    int caretOffset() const;
    void setCaretOffset(int offset);
    int offsetOf(TextPos pos) const;
    TextPos positionOf(int offset) const;
    TextPos clamped(TextPos pos) const;

    // Anchor stays, caret moves there.
    void setSelection(TextPos anchor, TextPos caret);
    TextPos selectionStart() const;
    TextPos selectionEnd() const;
    TextPos anchor() const;
    bool hasSelection() const;
    // Rectangular selections come back line by line, joined with LF.
    QString selectedText() const;
    // The same with text before and after it, built in one buffer (a whole
    // page selected is not decoded into a copy first).
    QString selectedTextBetween(QStringView before, QStringView after) const;
    // A stream selection's bytes (UTF-8) straight from the editor's buffer,
    // without a copy: valid only until the text next changes. None for a
    // rectangular selection.
    std::optional<QByteArrayView> selectionUtf8View() const;
    void selectAll();
    // The text between two places (start before end).
    QString textRange(TextPos from, TextPos to) const;

    // Puts `text` in place of the selection as one undo step, line ends
    // normalised; a rectangular selection is first made the stream between
    // its anchor and caret. The caret ends after the new text.
    void replaceSelection(const QString& text);
    // The same with the two pieces joined, without a copy of them joined.
    void replaceSelection(QStringView before, QStringView after);
    void deleteSelection() { replaceSelection(QString()); }
    // Deletes stretches front to back, each an undo step of its own, as a
    // selection and a delete for each would, without laying out the line
    // for each one (long lines). A stretch is (offset, length) in UTF-16
    // units of the text the earlier deletions left. The caret ends where
    // the last one was; textChanged and the highlighter hear of all of them
    // as one change.
    void deleteStretches(const QList<std::pair<qsizetype, qsizetype>>& stretches);
    // Several edits as one undo step (nestable).
    void beginUndoStep();
    void endUndoStep();

    // The word at (or just left of) a place, as the current highlighter
    // delimits words: letters (any script), digits, '_' and the extra word
    // characters of the highlighter.
    QString wordAt(TextPos pos) const;
    QString wordAtCaret() const { return wordAt(caret()); }
    bool isWordCharacter(QChar c) const;
    void setExtraWordCharacters(const QString& chars);

    void ensureCaretVisible();

    // --- Edit commands ---
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    void cut();
    void copy();
    void paste();
    bool canPaste() const;
    void emptyUndoHistory();

    bool isModified() const;
    // false sets the save point; true marks the document modified until the
    // next save point.
    void setModified(bool modified);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    bool overwriteMode() const;
    void setOverwriteMode(bool overwrite);

    bool columnSelectionMode() const;
    void setColumnSelectionMode(bool on);

    // --- Search ---
    // Forward from the caret (backward from the selection start); selects
    // what it finds, the caret after it (before it when backward). Lines are
    // searched one by one, as the find window's one-line patterns need.
    bool find(const QString& what, SearchFlags flags);
    // Replaces the next occurrence from the caret; the caret ends after the
    // replacement. False, with nothing moved, on a read-only page.
    bool replaceNext(const QString& what, const QString& with, SearchFlags flags);
    // Every occurrence from the caret on in the search direction, as one undo
    // step; the search goes on past each replacement, so "a" to "aa" ends.
    // The number replaced: none on a read-only page.
    int replaceAll(const QString& what, const QString& with, SearchFlags flags);

    // --- Bookmarks 1..9 (per editor, not stored) ---
    void setBookmark(int n);
    void setBookmark(int n, TextPos pos);
    bool gotoBookmark(int n);
    std::optional<TextPos> bookmark(int n) const;
    void clearBookmark(int n);

    // --- Gutter, look, menus ---
    bool lineNumbersVisible() const;
    void setLineNumbersVisible(bool on);
    // A code box without gutter: no line numbers and no bookmark margin
    // (a document's editor keeps both).
    void hideGutter();
    // What the margins take left of the text, in pixels.
    int gutterWidth() const;
    // The font of an editor without a highlighter (Highlighters::setFont sets
    // the font of highlighted ones) and of the gutter.
    void setEditorFont(const QFont& font);
    void setContextMenu(QMenu* menu);
    // Takes a key away from the editor so a menu shortcut reaches its command.
    void releaseKey(const QKeySequence& key);

    // Completion pop-up: rows shown as they are; choosing one emits completionChosen.
    void showCompletion(const QStringList& rows);
    void hideCompletion();
    bool completionVisible() const;

    // Prints the text with its colours at 12 pt, the title in the header;
    // printer, pages and margins come from `printer`.
    bool print(QPrinter& printer, const QString& title);

    // --- What the document keeps with its editor ---
    int documentNumber() const { return m_documentNumber; }
    void setDocumentNumber(int n) { m_documentNumber = n; }

signals:
    void modificationChanged(bool modified);
    void caretMoved(TextPos caret);
    void overwriteModeChanged(bool overwrite);
    void selectionChanged();
    void textChanged();
    // Before the typed character goes in: handlers may insert text first,
    // and the character then lands at the caret they leave.
    void characterTyped(QChar c);
    void clicked();
    void doubleClicked();
    void completionChosen(int row, const QString& rowText);

private:
    struct SearchRange {
        TextPos lo;
        TextPos hi;
        TextPos from;
    };
    SearchRange searchRange(SearchFlags flags) const;
    friend class Highlighters;
    friend class WebSchemePass;
    friend class SciView;
    QsciScintilla* scintilla() const { return m_sci; }
    void setLexer(QsciLexer* lexer);
    void checkCaret();
    // Puts bytes (UTF-8, LF line ends) in place of the selection as one undo step.
    void replaceSelectionBytes(const QByteArray& bytes);
    // The same for a large selection the text (LF line ends) holds in
    // order, by inserting only what is new; false, with nothing done, for
    // any other.
    bool insertAroundSelection(QStringView before, QStringView after);
    // Tells the watchers of the last edit Scintilla announced (position and
    // lengths in bytes), once it has happened.
    void flushEdits();
    // True while a key is handled: its edits are told before the key's
    // handling ends, ahead of the paint it leads to.
    bool handlingKey() const;
    // One of the edits a change may be told as: `deleted` bytes gave way to
    // `inserted` ones at `position` in the text after the change.
    struct EditPiece {
        qint64 position = 0;
        qint64 inserted = 0;
        qint64 deleted = 0;
    };
    // The edits of a change, front to back and apart; none when it is told
    // as one edit only.
    struct EditPieces {
        std::vector<EditPiece> list;
        // With `same`, every piece inserted these bytes.
        bool same = false;
        QByteArray bytes;
    };
    void watchEdits(
        QObject* owner,
        std::function<void(qint64 position, qint64 inserted, qint64 deleted, const EditPieces& pieces)> edited);
    void unwatchEdits(QObject* owner);

    class Private;
    friend class Private;
    QsciScintilla* m_sci = nullptr;
    std::unique_ptr<Private> d;
    int m_documentNumber = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DocumentEditor::SearchFlags)
