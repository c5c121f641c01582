#include "editor/search/findwindow.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// How often the hand-over looks; how long the editor must keep the keys for
// it to end (after a click the window manager may hand them back here a
// moment later); when it gives up on a window manager that never obeys.
constexpr int kHandOverTickMs = 50;
constexpr int kSettledTicks = 8;
constexpr int kHandOverLimitMs = 5000;

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

FindWindow::FindWindow(EditorServices& services, SearchMemory& memory, Page page, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_services(services)
    , m_memory(memory)
{
    setObjectName(QStringLiteral("findfrm"));
    setWindowTitle(QStringLiteral("Szukanie:"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    m_pages = named(new QTabWidget(this), "PageControl1");
    layout->addWidget(m_pages);

    auto* findPage = named(new QWidget, "TabSheet1");
    auto* fl = new QGridLayout(findPage);
    m_findText = named(new QLineEdit(findPage), "Edit1");
    auto* findLabel = new QLabel(QStringLiteral("Szukane &wyrażenie:"), findPage);
    findLabel->setBuddy(m_findText);
    QPushButton* findButton = button(findPage, "SpeedButton1", QStringLiteral("Znaj&dź "));
    fl->addWidget(findLabel, 0, 0);
    fl->addWidget(m_findText, 1, 0);
    fl->addWidget(findButton, 1, 1);
    m_pages->addTab(findPage, QStringLiteral("&Szukaj..."));

    auto* replacePage = named(new QWidget, "TabSheet2");
    auto* rl = new QGridLayout(replacePage);
    m_replaceWhat = named(new QLineEdit(replacePage), "Edit2");
    m_replaceWith = named(new QLineEdit(replacePage), "Edit3");
    auto* whatLabel = new QLabel(QStringLiteral("Szukane &wyrażenie:"), replacePage);
    whatLabel->setBuddy(m_replaceWhat);
    auto* withLabel = new QLabel(QStringLiteral("Za&stąp:"), replacePage);
    withLabel->setBuddy(m_replaceWith);
    QPushButton* replaceButton = button(replacePage, "SpeedButton5", QStringLiteral("&Zastąp ..."));
    QPushButton* allButton = button(replacePage, "SpeedButton4", QStringLiteral("... &wszystkie"));
    m_allDocuments = named(new QCheckBox(QStringLiteral("&we wszystkich otwartych"), replacePage), "CheckBox1");
    m_allDocuments->setToolTip(QStringLiteral("Dziala tylko dla \"zastap wszystkie\" - wyszukuje i zastepuje "
                                              "wszystkie wystapienia we wszystkich otwartych plikach"));
    rl->addWidget(whatLabel, 0, 0);
    rl->addWidget(m_replaceWhat, 1, 0);
    rl->addWidget(replaceButton, 1, 1);
    rl->addWidget(withLabel, 2, 0);
    rl->addWidget(m_replaceWith, 3, 0);
    rl->addWidget(allButton, 3, 1);
    rl->addWidget(m_allDocuments, 4, 0);
    m_pages->addTab(replacePage, QStringLiteral("&Zastąp ..."));

    auto* options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("Opcje:"), this), 0, 0);
    options->addWidget(new QLabel(QStringLiteral("Kierunek szukania:"), this), 0, 1);
    m_wholeWords = named(new QCheckBox(QStringLiteral("Tylko &całe wyrazy"), this), "cale");
    m_matchCase = named(new QCheckBox(QStringLiteral("Uwzględniaj &wielkość liter"), this), "wielkosc");
    m_selectionOnly = named(new QCheckBox(QStringLiteral("Szukaj tylko w &zaznaczonym tekście "), this), "CheckBox4");
    m_down = named(new QRadioButton(QStringLiteral("&dół"), this), "RadioButton1");
    m_up = named(new QRadioButton(QStringLiteral("&góra"), this), "dol");
    m_down->setChecked(true);
    options->addWidget(m_wholeWords, 1, 0);
    options->addWidget(m_matchCase, 2, 0);
    options->addWidget(m_selectionOnly, 3, 0);
    options->addWidget(m_down, 1, 1);
    options->addWidget(m_up, 2, 1);
    layout->addLayout(options);
    auto* close = button(this, "SpeedButton3", QStringLiteral("&Zamknij"));
    close->setIcon(Glyphs::dialogButton(2));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(findButton, &QPushButton::clicked, this, &FindWindow::find);
    connect(replaceButton, &QPushButton::clicked, this, &FindWindow::replaceOne);
    connect(allButton, &QPushButton::clicked, this, &FindWindow::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    m_pages->setCurrentIndex(page == FindPage ? 0 : 1);
    DocumentEditor* editor = m_services.CurrentEditor();
    m_selectionOnly->setChecked(editor && editor->hasSelection());

    // The captions share their Alt letters with tabs, labels, boxes and each
    // other (Alt+Z: "&Zastąp ..." twice, "&zaznaczonym", "&Zamknij"), and a
    // shared letter only moves the focus round them. A button's letter
    // presses the button instead: the open page's first, then "&Zamknij".
    m_letterButtons = {findButton, replaceButton, allButton, close};
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    m_handOver.setInterval(kHandOverTickMs);
    connect(&m_handOver, &QTimer::timeout, this, &FindWindow::checkHandOver);
}

QPushButton* FindWindow::buttonForLetter(const QKeyEvent* event) const
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
    for (QPushButton* b : m_letterButtons)
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed)
            return b;
    return nullptr;
}

// Taken before the shortcut map sees the key (the override) and before the
// field with the text cursor would type its letter (the press).
bool FindWindow::pressButtonForLetter(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QPushButton* button = buttonForLetter(key);
    if (!button)
        return false;
    key->accept();
    // At once, not animated: what the user types next is meant for the
    // editor, and must not land in the search box in the meantime.
    if (event->type() == QEvent::KeyPress && !button->isDown())
        button->click();
    return true;
}

bool FindWindow::event(QEvent* event)
{
    return forwardToEditor(event) || pressButtonForLetter(event) || QDialog::event(event);
}

bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    return forwardToEditor(event) || pressButtonForLetter(event) || QDialog::eventFilter(watched, event);
}

void FindWindow::giveKeysTo(DocumentEditor* editor)
{
    m_keysFor = editor;
    m_settledTicks = 0;
    m_handOverClock.start();
    askForKeys();
    m_handOver.start();
}

// Both at once: the focus alone would wait in the editor's window while the
// keys went on into this window's search box.
void FindWindow::askForKeys()
{
    m_keysFor->window()->activateWindow();
    m_keysFor->setFocus(Qt::OtherFocusReason);
}

QWidget* FindWindow::keyTarget() const
{
    QWidget* focus = m_keysFor->window()->focusWidget();
    if (focus && (focus == m_keysFor || m_keysFor->isAncestorOf(focus)))
        return focus;
    return m_keysFor->focusProxy() ? m_keysFor->focusProxy() : m_keysFor.data();
}

bool FindWindow::editorHasKeys() const
{
    QWidget* window = m_keysFor->window();
    return QApplication::activeWindow() == window && QGuiApplication::focusWindow() == window->windowHandle()
        && (m_keysFor->hasFocus() || m_keysFor->isAncestorOf(QApplication::focusWidget()));
}

void FindWindow::checkHandOver()
{
    const auto end = [this] {
        m_keysFor.clear();
        m_handOver.stop();
    };
    if (!m_keysFor || m_handOverClock.elapsed() > kHandOverLimitMs)
        return end();
    if (editorHasKeys()) {
        if (++m_settledTicks >= kSettledTicks)
            end();
        return;
    }
    m_settledTicks = 0;
    // The keys are taken back from this window only: another window that
    // became active did so for a reason of its own (with none active, the
    // window manager may be between two windows, or another program's).
    QWidget* active = QApplication::activeWindow();
    if (active && active != this)
        return end();
    if (active == this)
        askForKeys();
}

// While the keys are handed over, what is typed here goes to the editor; a
// press of the mouse here takes the window back for the user.
bool FindWindow::forwardToEditor(QEvent* event)
{
    if (!m_keysFor)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_keysFor.clear();
        m_handOver.stop();
        return false;
    case QEvent::ShortcutOverride:
        // Taken, so no button letter or shortcut of this window runs.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod: {
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(keyTarget(), copy.get());
        return true;
    }
    default: return false;
    }
}

int FindWindow::options() const
{
    int bits = 0;
    if (m_matchCase->isChecked())
        bits |= DocumentEditor::MatchCase;
    if (m_wholeWords->isChecked())
        bits |= DocumentEditor::WholeWord;
    if (m_up->isChecked())
        bits |= DocumentEditor::Backward;
    if (m_selectionOnly->isChecked())
        bits |= DocumentEditor::SelectionOnly;
    return bits;
}

static DocumentEditor::SearchFlags flagsOf(int bits)
{
    return DocumentEditor::SearchFlags(bits & (DocumentEditor::MatchCase | DocumentEditor::WholeWord | DocumentEditor::Backward | DocumentEditor::SelectionOnly));
}

void FindWindow::find()
{
    m_memory.LastSearchText = m_findText->text();
    const int bits = options();
    if (DocumentEditor* editor = m_services.CurrentEditor()) {
        editor->find(m_findText->text(), flagsOf(bits));
        giveKeysTo(editor);
    }
    m_memory.SearchOptions = bits;
}

void FindWindow::replaceOne()
{
    if (DocumentEditor* editor = m_services.CurrentEditor()) {
        editor->replaceNext(m_replaceWhat->text(), m_replaceWith->text(), flagsOf(ReplaceOne | options()));
        giveKeysTo(editor);
    }
}

void FindWindow::replaceAll()
{
    const auto flags = flagsOf(ReplaceAll | options());
    if (!m_allDocuments->isChecked()) {
        if (DocumentEditor* editor = m_services.CurrentEditor()) {
            editor->replaceAll(m_replaceWhat->text(), m_replaceWith->text(), flags);
            giveKeysTo(editor);
        }
        return;
    }
    const int active = m_services.currentDocument();
    for (int i = 0; i < m_services.documentCount(); ++i) {
        m_services.selectDocument(i);
        if (DocumentEditor* editor = m_services.CurrentEditor())
            editor->replaceAll(m_replaceWhat->text(), m_replaceWith->text(), flags);
    }
    m_services.selectDocument(active);
}

void FindWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow: the open page's search box takes the text cursor, and the
    // window takes the keys from the page it was opened over.
    (m_pages->currentIndex() == 0 ? m_findText : m_replaceWhat)->setFocus(Qt::ActiveWindowFocusReason);
    raise();
    activateWindow();
}

void FindWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter finds the find page's text on either page; Esc closes.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        find();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
