/*
 * Adds typing helpers to document editors: closing tags and quotes, a hint panel with PHP function
 * signatures, and a tag-attribute completion list. attach() stores each editor's connections so
 * that release(), the editor's destruction or the destructor can undo them. m_attached marks the
 * editor the completion list belongs to. Every key clears it, and only a key whose effects ask for
 * completion sets it again, so Ctrl+Space opens the list only right after such a key. The hint
 * panel is built here but placed by whoever parents it. Showing or hiding it queues one layout
 * pass.
 */
#include "editor/typing/typingaids.h"

#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "editor/typing/typingrules.h"
#include "platform/ui/errorbox.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QStyle>

namespace {

// A label that calls `clicked`, if set, on any mouse release; exceptions from the call are handled
// by runGuarded.
class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (clicked)
            runGuarded(clicked);
    }
};

// Counts the layout requests delivered while it lives.
class LayoutRequests : public QObject {
public:
    // Installs itself as an application-wide filter for the duration of its scope and removes
    // itself when destroyed.
    LayoutRequests() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutRequests() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            ++count;
        // Only counts events; it never consumes them, so every layout request is still delivered.
        return false;
    }
};

} // namespace

TypingAids::TypingAids(EditorServices& services, std::function<const QStringList&()> phpFunctions)
    : m_services(services)
    , m_phpFunctions(std::move(phpFunctions))
{
    // The panel is made without a parent and hidden; it only appears after the window that takes
    // it in has parented it and showHint runs.
    m_hint = new QFrame;
    m_hint->setObjectName(QStringLiteral("php_hint"));
    m_hint->setFixedHeight(24);
    m_hint->setAutoFillBackground(true);
    QPalette p = m_hint->palette();
    // Copies the tooltip colours onto the panel's window colours, so the panel looks like a
    // tooltip.
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    m_hint->setPalette(p);
    auto* layout = new QHBoxLayout(m_hint);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* icon = new QLabel(m_hint);
    icon->setPixmap(m_hint->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    m_hintText = new QLabel(m_hint);
    m_hintText->setObjectName(QStringLiteral("php_hint_caption"));
    // Plain text, so a signature containing '<' is shown as is rather than read as markup.
    m_hintText->setTextFormat(Qt::PlainText);
    auto* manual = new ClickableLabel(QStringLiteral("Otwórz manual"), m_hint);
    manual->setObjectName(QStringLiteral("Label3"));
    QFont f = manual->font();
    f.setUnderline(true);
    manual->setFont(f);
    QPalette mp = manual->palette();
    mp.setColor(QPalette::WindowText, QColor(0, 0, 128));
    manual->setPalette(mp);
    manual->setCursor(Qt::PointingHandCursor);
    // The link opens the manual page for the word last hinted, not for the word now at the caret.
    manual->clicked = [this] { openHintedManualPage(); };
    layout->addWidget(icon);
    layout->addWidget(m_hintText, 1);
    layout->addWidget(manual);
    m_hint->hide();
}

TypingAids::~TypingAids()
{
    // Undoes the signal connections made in attach() for every editor still registered.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        for (const auto& c : it.value())
            disconnect(c);
    // The panel sits in the window that shows it; its link calls back here.
    delete m_hint.data();
}

void TypingAids::attach(DocumentEditor* editor)
{
    // A second attach of the same editor does nothing, so the shortcut action below is added only
    // once.
    if (!editor || m_connections.contains(editor))
        return;
    QList<QMetaObject::Connection> c;
    c << connectGuarded(editor, &DocumentEditor::characterTyped, this,
                        [this, editor](QChar ch) { EditorKeyPress(editor, ch); });
    c << connectGuarded(editor, &DocumentEditor::clicked, this, [this, editor] { EditorClick(editor); });
    c << connectGuarded(editor, &DocumentEditor::completionChosen, this,
                        [this](int row, const QString&) { completionChosen(row); });
    // Removes the editor's entry when it is destroyed, so the map never keeps a dead editor as a
    // key.
    c << connect(editor, &QObject::destroyed, this, [this, editor] { m_connections.remove(editor); });
    m_connections.insert(editor, c);

    // prop_propos opens with Ctrl+Space.
    const QKeySequence key(Qt::CTRL | Qt::Key_Space);
    editor->releaseKey(key);
    auto* open = new QAction(editor);
    open->setObjectName(QStringLiteral("prop_propos"));
    open->setShortcut(key);
    // The shortcut fires only while focus is in the editor or one of its children, so each
    // attached editor has its own.
    open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    editor->addAction(open);
    connectGuarded(open, &QAction::triggered, this, [this, editor](bool) { openCompletion(editor); });
}

void TypingAids::release(DocumentEditor* editor)
{
    // The completion list must not stay bound to an editor that has been let go.
    if (m_attached == editor)
        m_attached = nullptr;
    // take() removes the entry and returns its connections, or an empty list for an editor never
    // attached.
    for (const auto& c : m_connections.take(editor))
        disconnect(c);
}

void TypingAids::EditorKeyPress(DocumentEditor* editor, QChar c)
{
    // 1. Any key detaches the pop-up.
    m_attached = nullptr;

    const ProgramSettings& s = m_services.settings();
    const TypingRules::Options options {s.CloseTags, s.CloseQuotes, s.AttributeProposals};
    QString line;
    int column = 1;
    // The line is read only when a rule for this character needs it; otherwise the rules get an
    // empty line at column 1.
    if (TypingRules::readsLine(c, options)) {
        const TextPos caret = editor->caret();
        line = editor->line(caret.line);
        column = caret.column;
    }
    const TypingRules::Effects e
        = TypingRules::typed(c, options, line, column, c == u'(' ? editor->wordAtCaret() : QString());
    // The closing tag is inserted before the partner character, and the hint is updated between
    // the two.
    if (e.endTag)
        m_services.InsertText(*e.endTag);
    if (e.hideHint)
        hideHint(editor);
    if (!e.hintWord.isEmpty())
        if (const auto signature = TypingRules::signatureFor(m_phpFunctions(), e.hintWord))
            showHint(editor, *signature, e.hintWord);
    if (e.partner)
        m_services.InsertText(*e.partner);
    if (e.attachCompletion) {
        m_attached = editor;
        if (!e.completionTag.isEmpty()) {
            QStringList items, inserts;
            // The lists change only when the tag has some; otherwise the previous items stay, even
            // though the editor is attached again.
            if (TypingRules::completionLists(e.completionTag, items, inserts)) {
                m_items = items;
                m_inserts = inserts;
            }
        }
    }
}

void TypingAids::openCompletion(DocumentEditor* editor)
{
    // Opens only for the editor the last key attached, and only when there are items to show.
    if (editor && editor == m_attached && !m_items.isEmpty())
        editor->showCompletion(m_items);
}

void TypingAids::completionChosen(int row)
{
    // A row outside the list yields an empty value, which takes the insert branch.
    const QString value = m_inserts.value(row);
    // An entry starting with '@' names a help page rather than text: "@a" opens "html\e\a.htm".
    // Any other entry is inserted followed by "\"|\"".
    if (value.startsWith(u'@'))
        m_services.ShowHelp(QStringLiteral("html\\e\\") + value.mid(1) + QStringLiteral(".htm"));
    else
        m_services.InsertText(value + QStringLiteral("\"|\""));
}

void TypingAids::EditorClick(DocumentEditor* editor)
{
    const QString word = editor->wordAtCaret();
    // A click on no word leaves any shown hint as it is.
    if (word.isEmpty())
        return;
    if (const auto signature = TypingRules::signatureFor(m_phpFunctions(), word))
        showHint(editor, *signature, word);
    else
        hideHint(editor);
}

void TypingAids::showHint(DocumentEditor* editor, const QString& signature, const QString& word)
{
    m_hintText->setText(signature);
    // The signature also becomes the editor's tooltip; hideHint clears it.
    editor->setToolTip(signature);
    // A layout pass is queued only when the panel goes from hidden to shown, not when its text
    // changes.
    if (m_hint->isHidden()) {
        m_hint->show();
        layOutSoon();
    }
    // Kept for the panel's manual link.
    PhpHintWord = word;
}

void TypingAids::hideHint(DocumentEditor* editor)
{
    if (!m_hint->isHidden()) {
        m_hint->hide();
        layOutSoon();
    }
    editor->setToolTip(QString());
}

void TypingAids::layOutSoon()
{
    // Several show and hide calls before the queued pass runs lead to a single pass.
    if (m_layoutQueued)
        return;
    m_layoutQueued = true;
    // After the key, as the layout always came, but before the paint.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutQueued = false;
            runGuarded([this] { layOutNow(); });
        },
        Qt::QueuedConnection);
}

void TypingAids::layOutNow()
{
    QWidget* parent = m_hint ? m_hint->parentWidget() : nullptr;
    // Nothing is laid out until the panel has a parent that is on screen.
    if (!parent || !parent->isVisible())
        return;
    if (QLayout* layout = parent->layout())
        layout->activate();
    // Nested tab widgets pass the new size up one posted request at a
    // time, and the outer ones repaint all they hold when it comes: run
    // them all now, so the change is painted once.
    LayoutRequests requests;
    // Each round sends every layout request posted so far, to any receiver. The loop stops after a
    // round that delivers none, or after 16 rounds.
    for (int round = 0; round < 16; ++round) {
        requests.count = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (requests.count == 0)
            break;
    }
}

void TypingAids::openManualForWordAtCaret()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    // An empty page means the word has no manual entry, and nothing is opened.
    const QString page = TypingRules::manualPage(editor->wordAtCaret());
    if (!page.isEmpty())
        m_services.ShowHelp(page);
}

void TypingAids::openHintedManualPage()
{
    const QString page = TypingRules::manualPage(PhpHintWord);
    if (!page.isEmpty())
        m_services.ShowHelp(page);
}

DocumentEditor* TypingAids::completionEditor() const { return m_attached.data(); }
