#include "editor/text/documenteditor.h"

#include "editor/text/bytesearch.h"
#include "editor/text/editorbytes.h"
#include "editor/text/insertstretches.h"
#include "editor/text/sciview.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVBoxLayout>

#include <array>

namespace {

using EditorBytes::toText;
using InsertStretches::Added;
using InsertStretches::NewText;

constexpr int BookmarkMargin = 1;
constexpr int CompletionListId = 1;
constexpr long AnnouncedEdits = QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

// Free room left after a loaded text: a few keys' worth in a small page, a
// little more in a large one.
qsizetype loadSlack(qsizetype size) { return 64 * 1024 + size / 64; }

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

// Prints the document title above each page.
class TitledPrinter : public QsciPrinter {
public:
    explicit TitledPrinter(QString title)
        : m_title(std::move(title))
    {
    }
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override
    {
        const QFont font(QStringLiteral("Arial"), 9);
        const int height = QFontMetrics(font, painter.device()).height() * 2;
        if (drawing) {
            painter.save();
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(area.left(), area.top(), area.width(), height, Qt::AlignLeft | Qt::AlignTop,
                             m_title);
            painter.drawText(area.left(), area.top(), area.width(), height, Qt::AlignRight | Qt::AlignTop,
                             QString::number(pageNumber));
            painter.restore();
        }
        area.setTop(area.top() + height);
    }

private:
    QString m_title;
};

// QScintilla's accessibility bridge counts the characters from the start of
// the text on every edit and caret move, which makes typing in a large page
// slow. While no assistive technology listens, our views get Qt's plain
// widget interface instead.
QAccessibleInterface* plainAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("SciView") && object && object->isWidgetType() && !QAccessible::isActive())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

} // namespace

class DocumentEditor::Private {
public:
    SciView* view = nullptr;
    bool forcedModified = false;
    bool lastModified = false;
    bool lastOverwrite = false;
    bool lineNumbers = false;
    bool charIndex = false;
    bool loading = false;
    TextPos lastCaret;
    int lastLineCount = 1;
    // The edits Scintilla announced since the watchers were last told, as
    // one: `deleted` bytes at `position` gave way to `inserted` ones. They
    // have happened once the next announcement (or the end of the command)
    // comes.
    struct Edit {
        qint64 position = 0;
        qint64 inserted = 0;
        qint64 deleted = 0;
        // The edits it is made of, when the command that made it knows them.
        DocumentEditor::EditPieces pieces;
    };
    std::optional<Edit> pending;
    bool flushQueued = false;
    // While above 0, edits anywhere join the pending one (a replacement
    // through the page, an undo step): the watchers are told once.
    int batch = 0;
    // While a key is handled, what its handlers insert waits for the key's
    // own character, so the watchers hear of both as one change.
    int keysHandled = 0;

    // Joins an edit (`deleted` bytes at `position`, or `inserted` there) to
    // the pending one when it touches it or a batch runs.
    bool join(qint64 position, qint64 inserted, qint64 deleted)
    {
        Edit& e = *pending;
        const qint64 from = e.position;
        const qint64 to = e.position + e.inserted; // the pending edit's span in the text now
        const qint64 takenTo = position + deleted;
        if (batch == 0 && (takenTo < from || position > to))
            return false;
        const qint64 start = std::min(from, position);
        const qint64 end = std::max(to, takenTo);
        e.deleted = (end - start) - (e.inserted - e.deleted);
        e.inserted = (end - start) + inserted - deleted;
        e.position = start;
        // Joined edits are one edit to the watchers.
        e.pieces = {};
        return true;
    }
    struct Watcher {
        QPointer<QObject> owner;
        std::function<void(qint64, qint64, qint64, const DocumentEditor::EditPieces&)> edited;
    };
    std::vector<Watcher> watchers;
    QString extraWordChars;
    QStringList completionRows;
    std::array<int, 10> bookmarkHandle {};
    std::array<int, 10> bookmarkColumn {};

    Private() { bookmarkHandle.fill(-1); }

    long send(unsigned int msg, unsigned long w = 0, long l = 0) const { return view->SendScintilla(msg, w, l); }

    void ensureCharIndex()
    {
        if (!charIndex) {
            send(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
            charIndex = true;
        }
    }

    int lineCount() const { return int(send(QsciScintillaBase::SCI_GETLINECOUNT)); }
    // The text between two byte positions, a NUL in it included.
    QString range(long from, long to) const
    {
        if (to <= from)
            return {};
        const auto* bytes = reinterpret_cast<const char*>(
            send(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
        return toText(QByteArrayView(bytes, to - from));
    }
    long lineStart(int line0) const { return send(QsciScintillaBase::SCI_POSITIONFROMLINE, line0); }
    long lineEnd(int line0) const { return send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line0); }
    int unitsBetween(long from, long to) const
    {
        return int(send(QsciScintillaBase::SCI_COUNTCODEUNITS, from, to));
    }

    TextPos clamp(TextPos p) const
    {
        const int lines = lineCount();
        p.line = std::clamp(p.line, 1, lines);
        const int length = unitsBetween(lineStart(p.line - 1), lineEnd(p.line - 1));
        p.column = std::clamp(p.column, 1, length + 1);
        return p;
    }

    long bytePos(TextPos p) const
    {
        p = clamp(p);
        const long start = lineStart(p.line - 1);
        if (p.column == 1)
            return start;
        return send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, start, p.column - 1);
    }

    TextPos textPos(long byte) const
    {
        const int line0 = int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, byte));
        return TextPos {line0 + 1, unitsBetween(lineStart(line0), byte) + 1};
    }

    bool rectangular() const
    {
        const long mode = send(QsciScintillaBase::SCI_GETSELECTIONMODE);
        return mode == QsciScintillaBase::SC_SEL_RECTANGLE || mode == QsciScintillaBase::SC_SEL_THIN
            || send(QsciScintillaBase::SCI_GETSELECTIONS) > 1;
    }

    // A rectangular selection becomes the stream between its corners.
    void streamSelection()
    {
        if (!rectangular())
            return;
        const long anchor = send(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHOR);
        const long caret = send(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARET);
        send(QsciScintillaBase::SCI_SETSEL, anchor, caret);
    }

    void updateLineNumberWidth()
    {
        if (!lineNumbers) {
            view->setMarginWidth(0, 0);
            return;
        }
        const QString digits(QString::number(lineCount()).size() + 1, u'9');
        view->setMarginWidth(0, digits);
    }
};

SciView::SciView(DocumentEditor* owner)
    : QsciScintilla(owner)
    , m_owner(owner)
{
    // Installed after QScintilla's own factory, so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(plainAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void SciView::showEvent(QShowEvent* e)
{
    QsciScintilla::showEvent(e);
    // The text stays where it is when only the height changes (a strip shown
    // or hidden under the pages): Qt then asks for the uncovered part only.
    // Set again in the window that shows the view, which only then knows it.
    QWidget* view = viewport();
    view->setAttribute(Qt::WA_StaticContents, false);
    view->setAttribute(Qt::WA_StaticContents, true);
}

void SciView::resizeEvent(QResizeEvent* e)
{
    QWidget* view = viewport();
    const QSize before = e->oldSize();
    const QSize now = e->size();
    if (!before.isValid() || before.width() != now.width() || !view->updatesEnabled()) {
        QsciScintilla::resizeEvent(e);
        return;
    }
    // Scintilla redraws the whole view whenever its scroll bars' page
    // changes, which a new height always does. The lines on screen only
    // move when the first line or the horizontal offset does (the end of
    // the text coming into view); otherwise what was drawn stays right.
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    const long caretLine = SendScintilla(SCI_VISIBLEFROMDOCLINE,
                                         SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
    // Scintilla reads the view's size as it is now: the lines shown before
    // come from the height before.
    const long lineHeight = std::max(1L, SendScintilla(SCI_TEXTHEIGHT, 0));
    const bool caretWasShown = caretLine >= firstLine && caretLine < firstLine + before.height() / lineHeight;
    view->setAttribute(Qt::WA_UpdatesDisabled, true);
    QsciScintilla::resizeEvent(e);
    view->setAttribute(Qt::WA_UpdatesDisabled, false);
    // A lower view (the horizontal scroll bar shown once a long line is
    // painted, a strip under the pages) does not hide the caret's line: the
    // next key would scroll the whole view under the user's hands.
    if (caretWasShown && caretLine >= SendScintilla(SCI_GETFIRSTVISIBLELINE) + SendScintilla(SCI_LINESONSCREEN))
        SendScintilla(SCI_SCROLLCARET);
    if (SendScintilla(SCI_GETFIRSTVISIBLELINE) != firstLine || SendScintilla(SCI_GETXOFFSET) != xOffset)
        view->update();
    else if (now.height() > before.height())
        view->update(0, before.height(), now.width(), now.height() - before.height());
}

void SciView::keyPressEvent(QKeyEvent* e)
{
    struct Handling {
        int& depth;
        explicit Handling(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~Handling() { --depth; }
    };
    {
        const Handling handling(m_owner->d->keysHandled);
        handleKey(e);
        m_owner->flushEdits();
    }
    m_owner->checkCaret();
    const bool overwrite = overwriteMode();
    if (overwrite != m_owner->d->lastOverwrite) {
        m_owner->d->lastOverwrite = overwrite;
        emit m_owner->overwriteModeChanged(overwrite);
    }
}

void SciView::handleKey(QKeyEvent* e)
{
    const bool ctrlOnly = (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        && !(e->modifiers() & Qt::AltModifier);
    const QString text = e->text();
    if (!ctrlOnly && !text.isEmpty() && text.at(0).isPrint() && !isReadOnly()) {
        for (QChar c : text)
            emit m_owner->characterTyped(c);
    }
    if (columnMode && (e->modifiers() & Qt::ShiftModifier) && !(e->modifiers() & Qt::AltModifier)
        && isNavigationKey(e->key()) && e->key() != Qt::Key_Backspace) {
        QKeyEvent rect(e->type(), e->key(), e->modifiers() | Qt::AltModifier, e->text(), e->isAutoRepeat(),
                       ushort(e->count()));
        QsciScintilla::keyPressEvent(&rect);
        e->setAccepted(rect.isAccepted());
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

void SciView::mousePressEvent(QMouseEvent* e)
{
    if (columnMode && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::AltModifier)) {
        QMouseEvent rect(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                         e->buttons(), e->modifiers() | Qt::AltModifier, e->pointingDevice());
        QsciScintilla::mousePressEvent(&rect);
        return;
    }
    QsciScintilla::mousePressEvent(e);
}

void SciView::mouseReleaseEvent(QMouseEvent* e)
{
    QsciScintilla::mouseReleaseEvent(e);
    m_owner->checkCaret();
    if (e->button() == Qt::LeftButton)
        emit m_owner->clicked();
}

void SciView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QsciScintilla::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit m_owner->doubleClicked();
}

void SciView::contextMenuEvent(QContextMenuEvent* e)
{
    if (contextMenu)
        contextMenu->popup(e->globalPos());
    e->accept();
}

DocumentEditor::DocumentEditor(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    auto* view = new SciView(this);
    m_sci = view;
    d->view = view;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setFocusProxy(view);

    view->setUtf8(true);
    view->setEolMode(QsciScintilla::EolUnix);
    view->setEolVisibility(false);
    d->send(QsciScintillaBase::SCI_SETPASTECONVERTENDINGS, 1);
    view->setIndentationsUseTabs(true);
    view->setTabWidth(8);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    d->send(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONMODIFIER, QsciScintillaBase::SCMOD_ALT);
    // The horizontal scroll bar follows the longest line shown.
    d->send(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    d->send(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);

    // Margin 0: line numbers; margin 1: the numbered bookmarks.
    view->setMarginType(0, QsciScintilla::NumberMargin);
    view->setMarginWidth(0, 0);
    view->setMarginType(BookmarkMargin, QsciScintilla::SymbolMargin);
    view->setMarginWidth(BookmarkMargin, 14);
    int mask = 0;
    for (int n = 1; n <= 9; ++n) {
        d->send(QsciScintillaBase::SCI_MARKERDEFINE, n, QsciScintillaBase::SC_MARK_CHARACTER + '0' + n);
        d->send(QsciScintillaBase::SCI_MARKERSETFORE, n, 0x800000); // BGR: navy digits
        d->send(QsciScintillaBase::SCI_MARKERSETBACK, n, 0xFFFFFF);
        mask |= 1 << n;
    }
    view->setMarginMarkerMask(BookmarkMargin, mask);
    view->setMarginMarkerMask(0, 0);

    d->send(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, '\n');
    d->send(QsciScintillaBase::SCI_AUTOCSETORDER, QsciScintillaBase::SC_ORDER_CUSTOM);
    d->send(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);

    connect(view, &QsciScintilla::modificationChanged, this, [this](bool) {
        if (d->loading)
            return;
        const bool now = isModified();
        if (now != d->lastModified) {
            d->lastModified = now;
            emit modificationChanged(now);
        }
    });
    connect(view, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { checkCaret(); });
    connect(view, &QsciScintilla::selectionChanged, this, &DocumentEditor::selectionChanged);
    // Edits are announced before they happen only: the after-notices would
    // run QScintilla's accessibility counting (see plainAccessible).
    d->send(QsciScintillaBase::SCI_SETMODEVENTMASK, AnnouncedEdits);
    connect(view, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (!(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE))
                    || length <= 0)
                    return;
                const bool insert = type & QsciScintillaBase::SC_MOD_BEFOREINSERT;
                const qint64 inserted = insert ? length : 0;
                const qint64 deleted = insert ? 0 : length;
                // A typing aid's insertion and the key's character are one change.
                if (d->pending && !d->join(position, inserted, deleted))
                    flushEdits();
                if (!d->pending)
                    d->pending = Private::Edit {position, inserted, deleted, {}};
                // A key tells its edits when its handling ends.
                if (!d->flushQueued && d->keysHandled == 0) {
                    d->flushQueued = true;
                    QMetaObject::invokeMethod(
                        this, [this] {
                            d->flushQueued = false;
                            flushEdits();
                        },
                        Qt::QueuedConnection);
                }
            });
    connect(view, qOverload<const char*, int>(&QsciScintillaBase::SCN_USERLISTSELECTION), this,
            [this](const char* selection, int id) {
                if (id != CompletionListId)
                    return;
                const QString chosen = QString::fromUtf8(selection);
                for (int i = 0; i < d->completionRows.size(); ++i) {
                    if (QString(d->completionRows.at(i)).replace(u'\t', QStringLiteral("  ")) == chosen) {
                        emit completionChosen(i, d->completionRows.at(i));
                        return;
                    }
                }
            });
}

DocumentEditor::~DocumentEditor()
{
    // The view goes first, while everything its notices reach is still here.
    disconnect(m_sci, nullptr, this, nullptr);
    delete m_sci;
    m_sci = nullptr;
    d->view = nullptr;
}

QString DocumentEditor::normaliseLineEnds(const QString& text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    const QChar* from = text.constData();
    const QChar* end = from + text.size();
    while (from < end) {
        if (*from == u'\r') {
            *to++ = u'\n';
            if (++from < end && *from == u'\n')
                ++from;
        } else {
            *to++ = *from++;
        }
    }
    out.truncate(to - out.constData());
    return out;
}

TextPos DocumentEditor::advanced(TextPos start, QStringView inserted)
{
    // Counted in place (the text may be a whole page): CR LF, LF and a lone
    // CR each end one line.
    int breaks = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        const QChar c = inserted[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < inserted.size() && inserted[i + 1] == u'\n')
                ++i;
            ++breaks;
            lineStart = i + 1;
        }
    }
    if (breaks == 0)
        return TextPos {start.line, start.column + int(inserted.size())};
    return TextPos {start.line + breaks, int(inserted.size() - lineStart) + 1};
}

QString DocumentEditor::text() const
{
    // With its length: QScintilla's own text() ends at a NUL.
    const QByteArrayView bytes = utf8View();
    return toText(bytes);
}

QByteArrayView DocumentEditor::utf8View() const
{
    const long length = d->send(QsciScintillaBase::SCI_GETLENGTH);
    // Scintilla closes its gap first, so the text lies in one piece.
    const auto* buffer = reinterpret_cast<const char*>(d->send(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArrayView(buffer, length);
}

DocumentEditor::Utf8Pieces DocumentEditor::utf8Pieces() const
{
    const long length = d->send(QsciScintillaBase::SCI_GETLENGTH);
    const long gap = d->send(QsciScintillaBase::SCI_GETGAPPOSITION);
    if (gap <= 0 || gap >= length)
        return {utf8View(), {}};
    // Neither range reaches across the gap, so neither moves it.
    const auto* first = reinterpret_cast<const char*>(
        d->send(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, gap));
    const auto* second = reinterpret_cast<const char*>(
        d->send(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(gap), length - gap));
    // A character the gap cuts in two would be cut for the readers too.
    if ((static_cast<unsigned char>(second[0]) & 0xC0) == 0x80)
        return {utf8View(), {}};
    return {QByteArrayView(first, gap), QByteArrayView(second, length - gap)};
}

void DocumentEditor::loadText(const QString& text) { loadText(QString(text)); }

void DocumentEditor::loadText(QString&& text)
{
    // The text goes as soon as its UTF-8 is made, before the editor takes its copy.
    loadUtf8(normaliseLineEnds(std::exchange(text, QString())).toUtf8());
}

void DocumentEditor::loadUtf8(QByteArray&& given)
{
    d->loading = true;
    {
        const QByteArray bytes = std::exchange(given, QByteArray());
        // With its length: a NUL in the text must not end it.
        d->send(QsciScintillaBase::SCI_CLEARALL);
        // A loaded text is not an edit to undo: no copy of it in the history.
        d->send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
        d->send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        // Room beyond the text, so the first keys do not copy the whole page
        // into a larger buffer.
        d->send(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + loadSlack(bytes.size())));
        m_sci->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, bytes.size(), bytes.constData());
        d->send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    }
    d->forcedModified = false;
    m_sci->setModified(false);
    // The caret and the view to the start without asking where the caret
    // lies on screen: on a page of one long line that lays the whole line
    // out, and the first paint lays it out again once it is styled.
    d->send(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0);
    d->send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
    d->send(QsciScintillaBase::SCI_SETXOFFSET, 0);
    d->loading = false;
    if (d->lastModified) {
        d->lastModified = false;
        emit modificationChanged(false);
    }
    checkCaret();
}

void DocumentEditor::showCharacterAs(char32_t c, const QByteArray& shown)
{
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    m_sci->SendScintilla(QsciScintillaBase::SCI_SETREPRESENTATION, utf8.constData(), shown.constData());
}

void DocumentEditor::flushEdits()
{
    if (!d->pending)
        return;
    const Private::Edit edit = std::move(*d->pending);
    d->pending.reset();
    std::erase_if(d->watchers, [](const Private::Watcher& w) { return !w.owner; });
    for (const Private::Watcher& w : std::vector<Private::Watcher>(d->watchers))
        if (w.owner)
            w.edited(edit.position, edit.inserted, edit.deleted, edit.pieces);
    const int lines = lineCount();
    if (lines != d->lastLineCount) {
        d->lastLineCount = lines;
        d->updateLineNumberWidth();
    }
    emit textChanged();
}

bool DocumentEditor::handlingKey() const { return d->keysHandled > 0; }

void DocumentEditor::watchEdits(QObject* owner,
                                std::function<void(qint64, qint64, qint64, const EditPieces&)> edited)
{
    d->watchers.push_back(Private::Watcher {owner, std::move(edited)});
}

void DocumentEditor::unwatchEdits(QObject* owner)
{
    std::erase_if(d->watchers, [owner](const Private::Watcher& w) { return !w.owner || w.owner == owner; });
}

// Scintilla tells of caret moves only when it paints; the status bar wants them at once.
void DocumentEditor::checkCaret()
{
    if (d->keysHandled == 0)
        flushEdits();
    const TextPos now = caret();
    if (now != d->lastCaret) {
        d->lastCaret = now;
        emit caretMoved(now);
    }
}

void DocumentEditor::setText(const QString& text)
{
    const QByteArray bytes = normaliseLineEnds(text).toUtf8();
    d->send(QsciScintillaBase::SCI_BEGINUNDOACTION);
    d->send(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
    m_sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    d->send(QsciScintillaBase::SCI_ENDUNDOACTION);
    d->send(QsciScintillaBase::SCI_GOTOPOS, 0);
    checkCaret();
}

int DocumentEditor::lineCount() const { return d->lineCount(); }

QString DocumentEditor::line(int n) const
{
    if (n < 1 || n > lineCount())
        return QString();
    return d->range(d->lineStart(n - 1), d->lineEnd(n - 1));
}

QStringList DocumentEditor::lines() const
{
    return text().split(u'\n');
}

int DocumentEditor::lineLength(int n) const
{
    if (n < 1 || n > lineCount())
        return 0;
    return d->unitsBetween(d->lineStart(n - 1), d->lineEnd(n - 1));
}

bool DocumentEditor::isEmpty() const { return m_sci->length() == 0; }

TextPos DocumentEditor::caret() const { return d->textPos(d->send(QsciScintillaBase::SCI_GETCURRENTPOS)); }

void DocumentEditor::setCaret(TextPos pos)
{
    d->send(QsciScintillaBase::SCI_GOTOPOS, d->bytePos(pos));
    checkCaret();
}

int DocumentEditor::caretOffset() const { return offsetOf(caret()); }

void DocumentEditor::setCaretOffset(int offset) { setCaret(positionOf(offset)); }

int DocumentEditor::offsetOf(TextPos pos) const
{
    pos = d->clamp(pos);
    d->ensureCharIndex();
    return int(d->send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, pos.line - 1,
                       QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16))
        + pos.column - 1;
}

TextPos DocumentEditor::positionOf(int offset) const
{
    d->ensureCharIndex();
    offset = std::max(offset, 0);
    const int line0 = int(d->send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset,
                                  QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
    const int start = int(d->send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line0,
                                  QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
    return d->clamp(TextPos {line0 + 1, offset - start + 1});
}

TextPos DocumentEditor::clamped(TextPos pos) const { return d->clamp(pos); }

void DocumentEditor::setSelection(TextPos anchor, TextPos caret)
{
    d->send(QsciScintillaBase::SCI_SETSEL, d->bytePos(anchor), d->bytePos(caret));
    checkCaret();
}

TextPos DocumentEditor::selectionStart() const
{
    return d->textPos(d->send(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

TextPos DocumentEditor::selectionEnd() const { return d->textPos(d->send(QsciScintillaBase::SCI_GETSELECTIONEND)); }

TextPos DocumentEditor::anchor() const { return d->textPos(d->send(QsciScintillaBase::SCI_GETANCHOR)); }

bool DocumentEditor::hasSelection() const { return m_sci->hasSelectedText(); }

QString DocumentEditor::selectedText() const
{
    // A stream selection straight from its bytes: QScintilla's copy ends at a NUL.
    if (!d->rectangular())
        return normaliseLineEnds(d->range(d->send(QsciScintillaBase::SCI_GETSELECTIONSTART),
                                          d->send(QsciScintillaBase::SCI_GETSELECTIONEND)));
    QString text = normaliseLineEnds(m_sci->selectedText());
    // A block comes back with a line end after each of its lines.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QString DocumentEditor::selectedTextBetween(QStringView before, QStringView after) const
{
    const std::optional<QByteArrayView> bytes = selectionUtf8View();
    if (!bytes || bytes->contains('\r')) {
        const QString selected = selectedText();
        QString text;
        text.reserve(before.size() + selected.size() + after.size());
        return text.append(before).append(selected).append(after);
    }
    // UTF-8 takes at least as many bytes as UTF-16 takes units: room for the
    // worst, of which only what is written is touched.
    QString text(before.size() + bytes->size() + after.size(), Qt::Uninitialized);
    QChar* to = std::copy(before.begin(), before.end(), text.data());
    // As toText decodes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    to = decoder.appendToBuffer(to, *bytes);
    to = std::copy(after.begin(), after.end(), to);
    text.truncate(to - text.constData());
    return text;
}

std::optional<QByteArrayView> DocumentEditor::selectionUtf8View() const
{
    if (d->rectangular())
        return std::nullopt;
    const long start = d->send(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = d->send(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (end <= start)
        return QByteArrayView();
    return QByteArrayView(reinterpret_cast<const char*>(d->send(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                                                static_cast<unsigned long>(start), end - start)),
                          end - start);
}

void DocumentEditor::selectAll()
{
    m_sci->selectAll(true);
    checkCaret();
}

QString DocumentEditor::textRange(TextPos from, TextPos to) const
{
    long a = d->bytePos(from);
    long b = d->bytePos(to);
    if (b < a)
        std::swap(a, b);
    return d->range(a, b);
}

void DocumentEditor::replaceSelection(const QString& text)
{
    const QString normalised = normaliseLineEnds(text);
    replaceSelection(QStringView(normalised), QStringView());
}

void DocumentEditor::replaceSelection(QStringView before, QStringView after)
{
    // Each piece straight to UTF-8, unless a line end or a surrogate pair
    // spans the join: then as one text.
    const bool spanned = !before.isEmpty() && !after.isEmpty()
        && ((before.back() == u'\r' && after.front() == u'\n')
            || (before.back().isHighSurrogate() && after.front().isLowSurrogate()));
    if (spanned || before.contains(u'\r') || after.contains(u'\r')) {
        replaceSelection(before.toString().append(after));
        return;
    }
    if (insertAroundSelection(before, after))
        return;
    QByteArray bytes = before.toUtf8();
    bytes += after.toUtf8();
    replaceSelectionBytes(bytes);
}

bool DocumentEditor::insertAroundSelection(QStringView before, QStringView after)
{
    if (isReadOnly())
        return false;
    d->send(QsciScintillaBase::SCI_BEGINUNDOACTION);
    d->streamSelection();
    const long selStart = d->send(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selEnd = d->send(QsciScintillaBase::SCI_GETSELECTIONEND);
    const NewText now {before, after};
    const QByteArrayView old(reinterpret_cast<const char*>(d->send(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                                                   static_cast<unsigned long>(selStart), selEnd - selStart)),
                             selEnd - selStart);
    const std::vector<Added> added = InsertStretches::around(old, now);
    if (added.empty()) {
        d->send(QsciScintillaBase::SCI_ENDUNDOACTION);
        return false;
    }
    // Only what is new goes in, back to front: the page keeps its lines,
    // styles and bookmarks, the history holds the insertions alone, and an
    // undo leaves the caret by the last one. The watchers hear of one change.
    flushEdits();
    d->send(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes;
    qsizetype inserted = 0;
    // What each insertion put in, for the watchers (markup put at every
    // line often is the same throughout).
    std::vector<long> lengths;
    lengths.reserve(added.size());
    EditPieces pieces {{}, true, {}};
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        const Added& a = *it;
        bytes.resize(encoder.requiredSpace(a.length));
        char* out = bytes.data();
        // A stretch may run from one piece into the other.
        for (qsizetype j = a.from, left = a.length; left > 0;) {
            const QStringView piece = now.restOfPiece(j).first(std::min(left, now.restOfPiece(j).size()));
            out = encoder.appendToBuffer(out, piece);
            j += piece.size();
            left -= piece.size();
        }
        const long length = long(out - bytes.data());
        const unsigned long at = static_cast<unsigned long>(selStart + a.at);
        d->send(QsciScintillaBase::SCI_SETTARGETRANGE, at, long(at));
        m_sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, length, bytes.constData());
        inserted += length;
        lengths.push_back(length);
        if (lengths.size() == 1)
            pieces.bytes = QByteArray(bytes.constData(), length);
        else if (pieces.same && QByteArrayView(bytes.constData(), length) != QByteArrayView(pieces.bytes))
            pieces.same = false;
    }
    d->send(QsciScintillaBase::SCI_ENDUNDOACTION);
    d->send(QsciScintillaBase::SCI_SETMODEVENTMASK, AnnouncedEdits);
    const qint64 first = selStart + added.front().at;
    const qint64 last = selStart + added.back().at;
    pieces.list.reserve(added.size());
    qint64 ahead = 0; // inserted ahead of the piece
    for (std::size_t k = 0; k < added.size(); ++k) {
        const long length = lengths[added.size() - 1 - k];
        pieces.list.push_back({selStart + added[k].at + ahead, length, 0});
        ahead += length;
    }
    if (!pieces.same)
        pieces.bytes.clear();
    d->pending = Private::Edit {first, last - first + inserted, last - first, std::move(pieces)};
    d->send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(selEnd + inserted));
    checkCaret();
    return true;
}

void DocumentEditor::replaceSelectionBytes(const QByteArray& bytes)
{
    d->send(QsciScintillaBase::SCI_BEGINUNDOACTION);
    d->streamSelection();
    if (bytes.contains('\0')) {
        // The selection's own call reads up to a NUL; the target's takes a length.
        const long selStart = d->send(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long selEnd = d->send(QsciScintillaBase::SCI_GETSELECTIONEND);
        d->send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(selStart), selEnd);
        m_sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
        d->send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(selStart + bytes.size()));
    } else {
        m_sci->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, bytes.constData());
    }
    d->send(QsciScintillaBase::SCI_ENDUNDOACTION);
    checkCaret();
}

void DocumentEditor::deleteStretches(const QList<std::pair<qsizetype, qsizetype>>& stretches)
{
    // The byte position of a code unit is walked forward, not looked up from
    // the start of the (possibly one) line each time.
    long at = 0;
    qsizetype unit = 0;
    long caret = -1;
    // The watchers hear of all the deletions as one change: told of each,
    // the highlighter would search again after every tag.
    flushEdits();
    ++d->batch;
    for (const auto& [start, length] : stretches) {
        if (start < 0 || length < 0)
            continue;
        if (start < unit) {
            at = 0;
            unit = 0;
        }
        at = d->send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(at),
                     long(start - unit));
        unit = start;
        const long end = d->send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(at),
                                 long(length));
        if (end <= at)
            continue;
        // Its own step: Scintilla would merge neighbouring one-character deletions.
        d->send(QsciScintillaBase::SCI_BEGINUNDOACTION);
        d->send(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at), end - at);
        d->send(QsciScintillaBase::SCI_ENDUNDOACTION);
        caret = at;
    }
    --d->batch;
    if (caret >= 0)
        d->send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    checkCaret();
}

void DocumentEditor::beginUndoStep() { d->send(QsciScintillaBase::SCI_BEGINUNDOACTION); }

void DocumentEditor::endUndoStep() { d->send(QsciScintillaBase::SCI_ENDUNDOACTION); }

bool DocumentEditor::isWordCharacter(QChar c) const
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark() || d->extraWordChars.contains(c);
}

void DocumentEditor::setExtraWordCharacters(const QString& chars) { d->extraWordChars = chars; }

QString DocumentEditor::wordAt(TextPos pos) const
{
    pos = d->clamp(pos);
    const QString text = line(pos.line);
    qsizetype i = pos.column - 1;
    if (!(i < text.size() && isWordCharacter(text.at(i)))) {
        if (i > 0 && isWordCharacter(text.at(i - 1)))
            --i;
        else
            return QString();
    }
    qsizetype start = i;
    while (start > 0 && isWordCharacter(text.at(start - 1)))
        --start;
    qsizetype end = i + 1;
    while (end < text.size() && isWordCharacter(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

void DocumentEditor::ensureCaretVisible() { m_sci->ensureCursorVisible(); }

// An undo step may hold many edits (a replacement through the page): the
// watchers hear of it once.
void DocumentEditor::undo()
{
    ++d->batch;
    m_sci->undo();
    --d->batch;
    checkCaret();
}

void DocumentEditor::redo()
{
    ++d->batch;
    m_sci->redo();
    --d->batch;
    checkCaret();
}
bool DocumentEditor::canUndo() const { return m_sci->isUndoAvailable(); }
bool DocumentEditor::canRedo() const { return m_sci->isRedoAvailable(); }
void DocumentEditor::cut()
{
    m_sci->cut();
    checkCaret();
}
void DocumentEditor::copy() { m_sci->copy(); }

void DocumentEditor::paste()
{
    d->send(QsciScintillaBase::SCI_BEGINUNDOACTION);
    d->streamSelection();
    m_sci->paste();
    d->send(QsciScintillaBase::SCI_ENDUNDOACTION);
    checkCaret();
}

// Scintilla only asks whether the text may change; there must be text to paste too.
bool DocumentEditor::canPaste() const
{
    return !isReadOnly() && d->send(QsciScintillaBase::SCI_CANPASTE) != 0
        && !QGuiApplication::clipboard()->text().isEmpty();
}

void DocumentEditor::emptyUndoHistory() { d->send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER); }

bool DocumentEditor::isModified() const { return d->forcedModified || m_sci->isModified(); }

void DocumentEditor::setModified(bool modified)
{
    d->forcedModified = modified;
    if (!modified)
        m_sci->setModified(false);
    const bool now = isModified();
    if (now != d->lastModified) {
        d->lastModified = now;
        emit modificationChanged(now);
    }
}

bool DocumentEditor::isReadOnly() const { return m_sci->isReadOnly(); }
void DocumentEditor::setReadOnly(bool readOnly) { m_sci->setReadOnly(readOnly); }

bool DocumentEditor::overwriteMode() const { return m_sci->overwriteMode(); }

void DocumentEditor::setOverwriteMode(bool overwrite)
{
    m_sci->setOverwriteMode(overwrite);
    if (overwrite != d->lastOverwrite) {
        d->lastOverwrite = overwrite;
        emit overwriteModeChanged(overwrite);
    }
}

bool DocumentEditor::columnSelectionMode() const { return d->view->columnMode; }
void DocumentEditor::setColumnSelectionMode(bool on) { d->view->columnMode = on; }

// --- Search ---

namespace {

struct Match {
    TextPos start;
    TextPos end;
};

} // namespace

static bool wholeWordAt(const DocumentEditor& e, const QString& line, qsizetype at, qsizetype length)
{
    if (at > 0 && e.isWordCharacter(line.at(at - 1)))
        return false;
    if (at + length < line.size() && e.isWordCharacter(line.at(at + length)))
        return false;
    return true;
}

// The first occurrence in [lo, hi] from `from` in the search direction; a
// match lies wholly inside one line.
static std::optional<Match> findIn(const DocumentEditor& e, const QString& what, DocumentEditor::SearchFlags flags,
                                   TextPos from, TextPos lo, TextPos hi)
{
    if (what.isEmpty() || what.contains(u'\n'))
        return std::nullopt;
    const Qt::CaseSensitivity cs = (flags & DocumentEditor::MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool whole = flags & DocumentEditor::WholeWord;
    const qsizetype len = what.size();
    if (!(flags & DocumentEditor::Backward)) {
        for (int l = from.line; l <= hi.line; ++l) {
            const QString text = e.line(l);
            const qsizetype begin = (l == from.line) ? from.column - 1 : 0;
            const qsizetype limit = (l == hi.line) ? std::min<qsizetype>(hi.column - 1, text.size()) : text.size();
            for (qsizetype i = text.indexOf(what, begin, cs); i >= 0 && i + len <= limit;
                 i = text.indexOf(what, i + 1, cs)) {
                if (!whole || wholeWordAt(e, text, i, len))
                    return Match {{l, int(i + 1)}, {l, int(i + len + 1)}};
            }
        }
    } else {
        for (int l = from.line; l >= lo.line; --l) {
            const QString text = e.line(l);
            const qsizetype endLimit = (l == from.line) ? std::min<qsizetype>(from.column - 1, text.size()) : text.size();
            const qsizetype startLimit = (l == lo.line) ? lo.column - 1 : 0;
            if (endLimit - len < 0)
                continue;
            for (qsizetype i = text.lastIndexOf(what, endLimit - len, cs); i >= startLimit;
                 i = (i > 0) ? text.lastIndexOf(what, i - 1, cs) : -1) {
                if (!whole || wholeWordAt(e, text, i, len))
                    return Match {{l, int(i + 1)}, {l, int(i + len + 1)}};
            }
        }
    }
    return std::nullopt;
}

DocumentEditor::SearchRange DocumentEditor::searchRange(SearchFlags flags) const
{
    // The whole text from the caret, or the selection from the end the search starts at.
    if (flags & SelectionOnly)
        return {selectionStart(), selectionEnd(), (flags & Backward) ? selectionEnd() : selectionStart()};
    return {TextPos {1, 1}, TextPos {lineCount(), lineLength(lineCount()) + 1},
            (flags & Backward) ? selectionStart() : caret()};
}

bool DocumentEditor::find(const QString& what, SearchFlags flags)
{
    auto [lo, hi, from] = searchRange(flags);
    const auto match = findIn(*this, what, flags, from, lo, hi);
    if (!match)
        return false;
    if (flags & Backward)
        setSelection(match->end, match->start);
    else
        setSelection(match->start, match->end);
    ensureCaretVisible();
    return true;
}

bool DocumentEditor::replaceNext(const QString& what, const QString& with, SearchFlags flags)
{
    // Scintilla quietly refuses the edit on a read-only page: say so, and
    // leave the selection where the user had it.
    if (isReadOnly())
        return false;
    auto [lo, hi, from] = searchRange(flags);
    const auto match = findIn(*this, what, flags, from, lo, hi);
    if (!match)
        return false;
    setSelection(match->start, match->end);
    replaceSelection(with);
    if (flags & Backward)
        setCaret(match->start);
    ensureCaretVisible();
    return true;
}

int DocumentEditor::replaceAll(const QString& what, const QString& with, SearchFlags flags)
{
    // On a read-only page Scintilla refuses each replacement quietly; the
    // count, the highlighter's marks and the selection must not pretend otherwise.
    if (isReadOnly() || what.isEmpty() || what.contains(u'\n'))
        return 0;
    const auto [lo, hi, from] = searchRange(flags);
    const bool backward = flags & Backward;
    const bool whole = flags & WholeWord;
    // Every occurrence at once, in the text as it stands, then one edit: the
    // search goes on past each match, so a replacement holding the pattern
    // ("a" to "aa") is never searched again, and a large page takes one
    // change instead of thousands.
    const long spanStart = d->bytePos(backward ? lo : from);
    const long spanEnd = d->bytePos(backward ? from : hi);
    if (spanEnd <= spanStart)
        return 0;
    const ByteSearch search(what, {bool(flags & MatchCase), whole, backward},
                            [this](QChar c) { return isWordCharacter(c); });
    const QList<ByteSearch::Match> matches = search.all(utf8View(), spanStart, spanEnd);
    if (matches.isEmpty())
        return 0;

    // Match by match from the front, as one undo step: the text between the
    // matches stays where it is (with its styles and lines). Scintilla does
    // not announce each one; the watchers hear of the whole stretch once.
    const QByteArray replacement = normaliseLineEnds(with).toUtf8();
    long shift = 0; // how far the replacements so far moved what follows
    flushEdits();
    const long first = matches.first().start;
    const long last = matches.last().end;
    const long anchor = d->send(QsciScintillaBase::SCI_GETANCHOR);
    const long current = d->send(QsciScintillaBase::SCI_GETCURRENTPOS);
    d->send(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    // The highlighter's marks in the stretch go first: every replacement
    // would move each of them, and the stretch is marked afresh after it.
    for (int indicator = QsciScintillaBase::INDIC_CONTAINER; indicator <= QsciScintillaBase::INDIC_MAX; ++indicator) {
        d->send(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        d->send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, first, last - first);
    }
    // The replacements are told too: where none can move a region's
    // markers, the highlighter need not search the stretch again.
    EditPieces pieces {{}, true, replacement};
    pieces.list.reserve(std::size_t(matches.size()));
    d->send(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (const ByteSearch::Match& m : matches) {
        d->send(QsciScintillaBase::SCI_SETTARGETRANGE, m.start + shift, m.end + shift);
        m_sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replacement.size(), replacement.constData());
        pieces.list.push_back({m.start + shift, replacement.size(), m.end - m.start});
        shift += replacement.size() - (m.end - m.start);
    }
    d->send(QsciScintillaBase::SCI_ENDUNDOACTION);
    d->send(QsciScintillaBase::SCI_SETMODEVENTMASK, AnnouncedEdits);
    d->pending = Private::Edit {first, last - first + shift, last - first, std::move(pieces)};
    // Caret, selection and view stay where the user had them (Scintilla moves
    // them with the edits): following the last replacement to the end of a
    // large page would style the whole page before the first paint. A
    // searched selection still holds all it held, up to its grown end.
    if (flags & SelectionOnly) {
        const auto grown = [&](long at) { return at == spanEnd ? spanEnd + shift : at; };
        d->send(QsciScintillaBase::SCI_SETANCHOR, grown(anchor));
        d->send(QsciScintillaBase::SCI_SETCURRENTPOS, grown(current));
    }
    checkCaret();
    return int(matches.size());
}

// --- Bookmarks ---

void DocumentEditor::setBookmark(int n) { setBookmark(n, caret()); }

void DocumentEditor::setBookmark(int n, TextPos pos)
{
    if (n < 1 || n > 9)
        return;
    clearBookmark(n);
    pos = d->clamp(pos);
    d->bookmarkHandle[n] = int(d->send(QsciScintillaBase::SCI_MARKERADD, pos.line - 1, n));
    d->bookmarkColumn[n] = pos.column;
}

std::optional<TextPos> DocumentEditor::bookmark(int n) const
{
    if (n < 1 || n > 9 || d->bookmarkHandle[n] < 0)
        return std::nullopt;
    const long line0 = d->send(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, d->bookmarkHandle[n]);
    if (line0 < 0)
        return std::nullopt;
    return d->clamp(TextPos {int(line0) + 1, d->bookmarkColumn[n]});
}

bool DocumentEditor::gotoBookmark(int n)
{
    const auto pos = bookmark(n);
    if (!pos)
        return false;
    setCaret(*pos);
    ensureCaretVisible();
    return true;
}

void DocumentEditor::clearBookmark(int n)
{
    if (n < 1 || n > 9 || d->bookmarkHandle[n] < 0)
        return;
    d->send(QsciScintillaBase::SCI_MARKERDELETEHANDLE, d->bookmarkHandle[n]);
    d->bookmarkHandle[n] = -1;
}

// --- Gutter, look, menus ---

bool DocumentEditor::lineNumbersVisible() const { return d->lineNumbers; }

void DocumentEditor::setLineNumbersVisible(bool on)
{
    d->lineNumbers = on;
    d->updateLineNumberWidth();
}

void DocumentEditor::hideGutter()
{
    setLineNumbersVisible(false);
    m_sci->setMarginWidth(BookmarkMargin, 0);
}

int DocumentEditor::gutterWidth() const
{
    int width = 0;
    for (int i = 0; i < m_sci->margins(); ++i)
        width += m_sci->marginWidth(i);
    return width;
}

void DocumentEditor::setEditorFont(const QFont& font)
{
    m_sci->setFont(font);
    m_sci->setMarginsFont(font);
    d->updateLineNumberWidth();
}

void DocumentEditor::setContextMenu(QMenu* menu) { d->view->contextMenu = menu; }

void DocumentEditor::releaseKey(const QKeySequence& key)
{
    if (key.isEmpty())
        return;
    const int combined = key[0].toCombined();
    for (QsciCommand* cmd : m_sci->standardCommands()->commands()) {
        if (cmd->key() == combined)
            cmd->setKey(0);
        if (cmd->alternateKey() == combined)
            cmd->setAlternateKey(0);
    }
}

void DocumentEditor::showCompletion(const QStringList& rows)
{
    d->completionRows = rows;
    QStringList shown;
    shown.reserve(rows.size());
    for (QString row : rows)
        shown.append(row.replace(u'\t', QStringLiteral("  ")).replace(u'\n', u' '));
    if (shown.isEmpty())
        return;
    const QByteArray list = shown.join(u'\n').toUtf8();
    m_sci->SendScintilla(QsciScintillaBase::SCI_USERLISTSHOW, CompletionListId, list.constData());
}

void DocumentEditor::hideCompletion() { d->send(QsciScintillaBase::SCI_AUTOCCANCEL); }

bool DocumentEditor::completionVisible() const { return d->send(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }

bool DocumentEditor::print(QPrinter& printer, const QString& title)
{
    TitledPrinter out(title);
    out.setPrinterName(printer.printerName());
    out.setOutputFormat(printer.outputFormat());
    out.setOutputFileName(printer.outputFileName());
    out.setPageLayout(printer.pageLayout());
    out.setCopyCount(printer.copyCount());
    out.setColorMode(QPrinter::Color);
    out.setWrapMode(QsciScintilla::WrapWord);
    // Printed text is 12 pt, whatever size the screen shows.
    const QFont shown = m_sci->lexer() ? m_sci->lexer()->defaultFont() : m_sci->font();
    if (shown.pointSize() > 0)
        out.setMagnification(12 - shown.pointSize());
    // The text starts at the page's left margin: the gutter (line numbers,
    // bookmarks) is not printed.
    const int margins = m_sci->margins();
    QList<int> widths;
    for (int i = 0; i < margins; ++i) {
        widths << m_sci->marginWidth(i);
        m_sci->setMarginWidth(i, 0);
    }
    const bool printed = out.printRange(m_sci) != 0;
    for (int i = 0; i < margins; ++i)
        m_sci->setMarginWidth(i, widths.at(i));
    return printed;
}

void DocumentEditor::setLexer(QsciLexer* lexer)
{
    QsciLexer* old = m_sci->lexer();
    m_sci->setLexer(lexer);
    if (old && old != lexer && old->parent() == this)
        old->deleteLater();
    d->updateLineNumberWidth();
}
