/*
 * Main editing window: a rich-text editor with a toolbar for font, size, bold, italic, underline,
 * alignment and bullets, plus menus built from a command table. Editor signals feed
 * showSelectionFormat, which mirrors the caret's format into the toolbar with the boxes' signals
 * blocked. Toolbar and dialog choices become a TextChange, which changeCurrentFormat applies to
 * the selection or, with none, to the document's defaults. Files pass through the Rtf model:
 * fromTextDocument and write for saving, read and toTextDocument (or plain text) for loading. An
 * HTML export sets m_htmlFile, which the external-editor command requires. Placement is restored
 * on the first show and stored when a close is accepted.
 */
#include "pomrel/editingwindow.h"

#include "pomrel/animatedtitle.h"
#include "pomrel/authorbox.h"
#include "pomrel/fontdialog.h"
#include "pomrel/richedit.h"
#include "pomrel/rtf/htmlexport.h"
#include "pomrel/rtf/rtfdocument.h"
#include "pomrel/rtf/rtfreader.h"
#include "pomrel/rtf/rtfwriter.h"

#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/actions.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>

#include <QHash>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Used as the caption of error boxes and of the message shown when no HTML export exists yet.
constexpr auto kApplicationTitle = "Pomrel 1.0 - edytorek WYSIWYG";
// The text the animated title types out and takes back in the window's title bar.
constexpr auto kAnimatedTitle = "Tervion Software: Pomrel (K3)";
constexpr auto kSaveQuestion = "Aktualnie modyfikowany dokument został edytowany. Zapisać?";
constexpr auto kRtfFilter = "Pliki RichText (*.rtf)";
constexpr auto kHtmlFilter = "Dokumenty HTML (*.html)";
// Passed to both saveState and restoreState. Qt refuses a state saved under a different version,
// so raising this number discards stored toolbar layouts.
constexpr int kLayoutVersion = 1;

// Decodes a UTF-8 literal, so the Polish letters in captions and messages come through intact.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// completeBaseName drops only the last suffix, so "app.bin" gives "app". This becomes the program
// name when Options leaves it empty.
QString programBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// A glyph of our own where the desktop has no icon theme.
QIcon glyph(const char* themeName)
{
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    // Fallback: a transparent 32×32 pixmap drawn with a dark, 3-pixel, round-capped pen. A name
    // that matches no branch below yields a blank icon.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // Draws one serif letter, 26 pixels high, centred in the pixmap, with the styles asked for.
    const auto letter = [&](const QString& text, bool bold, bool italic, bool underline) {
        QFont f(QStringLiteral("Serif"));
        f.setPixelSize(26);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        p.setFont(f);
        p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    };
    // Draws four rules 7 pixels apart (y = 5, 12, 19, 26), alternately 26 and 18 wide. With right
    // alignment, an 18-wide rule starts at x = 29 − 18 = 11, so every rule ends at 29. With
    // centring it starts at (32 − 18) / 2 = 7.
    const auto lines = [&](Qt::Alignment align) {
        for (int i = 0; i < 4; ++i) {
            const int width = i % 2 ? 18 : 26;
            const int x = align == Qt::AlignLeft ? 3 : align == Qt::AlignRight ? 29 - width
                                                                               : (32 - width) / 2;
            p.drawLine(x, 5 + i * 7, x + width, 5 + i * 7);
        }
    };
    if (name == QLatin1String("format-text-bold"))
        letter(QStringLiteral("B"), true, false, false);
    else if (name == QLatin1String("format-text-italic"))
        letter(QStringLiteral("I"), false, true, false);
    else if (name == QLatin1String("format-text-underline"))
        letter(QStringLiteral("U"), false, false, true);
    else if (name == QLatin1String("format-justify-left"))
        lines(Qt::AlignLeft);
    else if (name == QLatin1String("format-justify-center"))
        lines(Qt::AlignHCenter);
    else if (name == QLatin1String("format-justify-right"))
        lines(Qt::AlignRight);
    else if (name == QLatin1String("format-list-unordered"))
        for (int i = 0; i < 3; ++i) {
            // Three dots, each with a rule beside it, 9 pixels apart, drawn as a bulleted list.
            p.drawEllipse(QPointF(6, 7 + i * 9), 1.5, 1.5);
            p.drawLine(12, 7 + i * 9, 29, 7 + i * 9);
        }
    return QIcon(pixmap);
}

// An extension is added to a file name with no dot; a dot in a folder name
// does not count.
QString withExtension(const QString& path, const QString& extension)
{
    // For example, "/home/x.d/notes" becomes "/home/x.d/notes.rtf", while "notes.txt" is kept as
    // it is, even when ".html" is asked for.
    return QFileInfo(path).fileName().contains(u'.') ? path : path + extension;
}

// The file dialog asked about the name typed, not about the one with the
// extension added.
bool mayReplace(QWidget* parent, const QString& chosen, const QString& path)
{
    // No question is asked when the name was typed with its extension (the dialog already asked)
    // or when no file would be overwritten. Otherwise the user decides, and No stops the save or
    // export.
    if (path == chosen || !QFileInfo::exists(path))
        return true;
    return Prompt::instance().yesNo(parent, QStringLiteral("Pytanie:"),
                                    QStringLiteral("Plik ") + path + QStringLiteral(" już istnieje. Zastąpić go?"));
}

} // namespace

// Delegates with default Options; the other constructor fills in any empty fields.
EditingWindow::EditingWindow(QWidget* parent)
    : EditingWindow(Options {}, parent)
{
}

EditingWindow::EditingWindow(const Options& options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(options)
{
    // The program name is settled first, because the default registry path is derived from it.
    if (m_options.programName.isEmpty())
        m_options.programName = programBaseName();
    if (m_options.registryPath.isEmpty())
        m_options.registryPath = RegistryStore::defaultPath(m_options.programName);

    setObjectName(QStringLiteral("Form1"));
    // Error boxes raised from here on carry the application title.
    ErrorBox::configure(S(kApplicationTitle));
    // This is only the initial size; restorePlacement may replace it on the first show.
    resize(544, 375);

    m_editor = new RichEdit(this);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // CustomContextMenu makes the editor emit customContextMenuRequested, connected below, instead
    // of showing its own menu.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(m_editor);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    // Stretch 1 lets the status panel take the whole width of the bar.
    bar->addWidget(m_status, 1);
    setStatusBar(bar);

    // m_actions must exist before buildCommands registers its enable conditions with it.
    m_actions = new Actions(this);
    buildToolbar();
    buildCommands();

    m_authorBox = new AuthorBox(this);
    // The animation starts at once with the interval from Options. An interval of 0 leaves the
    // whole title shown.
    m_animatedTitle = new AnimatedTitle(this, S(kAnimatedTitle), m_options.titleIntervalMs, this);

    // Every edit marks the status as modified. Caret, selection and format changes refresh the
    // toolbar and the action states.
    connectGuarded(m_editor, &QTextEdit::textChanged, this, [this] { documentChanged(); });
    connectGuarded(m_editor, &QTextEdit::cursorPositionChanged, this, [this] { showSelectionFormat(); });
    connectGuarded(m_editor, &QTextEdit::selectionChanged, this, [this] { showSelectionFormat(); });
    connectGuarded(m_editor, &QTextEdit::currentCharFormatChanged, this,
                   [this](const QTextCharFormat&) { showSelectionFormat(); });
    // These signals can change what the enable conditions for Undo, Copy, Cut and Paste return, so
    // each one asks m_actions for an update.
    connect(m_editor, &QTextEdit::undoAvailable, m_actions, &Actions::scheduleUpdate);
    connect(m_editor, &QTextEdit::copyAvailable, m_actions, &Actions::scheduleUpdate);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, m_actions, &Actions::scheduleUpdate);
    // The shared context menu is shown at the requested point, mapped from viewport to screen
    // coordinates.
    connectGuarded(m_editor, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& pos) { m_contextMenu->popup(m_editor->viewport()->mapToGlobal(pos)); });

    // Runs last, because it touches the status label, the toolbar buttons and m_actions.
    startUnsaved();
}

EditingWindow::~EditingWindow() = default;

void EditingWindow::startUnsaved()
{
    // save() tests m_currentFile for this marker to decide whether to ask for a name.
    m_currentFile = S(kUnsaved);
    setStatus(m_currentFile);
    // Cleared so that a window never edited closes without the save question.
    m_editor->document()->setModified(false);
    showSelectionFormat();
    m_actions->updateAll();
}

void EditingWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolbar->setObjectName(QStringLiteral("ToolBar1"));
    // Small buttons and a font box of a fixed width keep the title field in
    // sight at the window's first size, whatever fonts are installed.
    m_toolbar->setIconSize(QSize(16, 16));

    m_fontName = new QComboBox(m_toolbar);
    m_fontName->setObjectName(QStringLiteral("fontname"));
    // The box is editable, but NoInsert keeps typed names out of the list; the list holds the
    // installed font families.
    m_fontName->setEditable(true);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontName->setMaxVisibleItems(10);
    m_fontName->setMinimumContentsLength(10);
    m_fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->setToolTip(QStringLiteral("Font Name"));
    m_fontName->setStatusTip(QStringLiteral("Select font name"));
    m_toolbar->addWidget(m_fontName);
    // A name picked from the list, or typed and confirmed with Enter.
    connectGuarded(m_fontName, &QComboBox::textActivated, this, [this](const QString&) { applyFontName(); });
    connectGuarded(m_fontName->lineEdit(), &QLineEdit::returnPressed, this, [this] { applyFontName(); });

    m_fontSize = new QSpinBox(m_toolbar);
    m_fontSize->setObjectName(QStringLiteral("fontsize"));
    // The range starts at 0, the empty state that applyFontSize ignores. With keyboard tracking
    // off, a typed "12" is applied once, when typing ends, rather than as 1 and then 12.
    m_fontSize->setRange(0, 1638);
    m_fontSize->setValue(0);
    m_fontSize->setKeyboardTracking(false);
    m_fontSize->setToolTip(QStringLiteral("Font Size"));
    m_fontSize->setStatusTip(QStringLiteral("Select font size"));
    m_toolbar->addWidget(m_fontSize);
    connectGuarded(m_fontSize, &QSpinBox::valueChanged, this, [this](int) { applyFontSize(); });

    // Every toolbar button is checkable. A hint "tip|status" splits into tooltip and status tip; a
    // hint with no "|", or no hint at all, uses one text for both, such as "Bold".
    const auto button = [this](const char* name, const char* caption, const char* icon, const char* hint) {
        auto* a = new QAction(glyph(icon), QString::fromLatin1(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        const QStringList parts = QString::fromLatin1(hint ? hint : caption).split(u'|');
        a->setToolTip(parts.value(0));
        a->setStatusTip(parts.value(1, parts.value(0)));
        m_toolbar->addAction(a);
        return a;
    };
    m_toolbar->addSeparator();
    m_boldButton = button("boldbutton", "Bold", "format-text-bold", nullptr);
    m_italicButton = button("italicbutton", "Italic", "format-text-italic", nullptr);
    m_underlineButton = button("underlinebutton", "Underline", "format-text-underline", nullptr);
    m_toolbar->addSeparator();
    m_leftAlign = button("leftalign", "Align Left", "format-justify-left", nullptr);
    m_centerAlign = button("centeralign", "Center", "format-justify-center", nullptr);
    m_rightAlign = button("rightalign", "Align Right", "format-justify-right", nullptr);
    // applyAlignment reads these tags: 0 is left, 1 is right, 2 is centre.
    m_leftAlign->setData(0);
    m_centerAlign->setData(2);
    m_rightAlign->setData(1);
    // With an exclusive group, checking one alignment unchecks the other two.
    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    for (QAction* a : {m_leftAlign, m_centerAlign, m_rightAlign})
        m_alignGroup->addAction(a);
    m_toolbar->addSeparator();
    m_bulletsButton = button("bulletsbutton", "Bullets", "format-list-unordered", "Bullets|Enter bullet mode");

    // Connected to triggered, not toggled, so only user clicks reach the handlers; setChecked
    // calls from showSelectionFormat do not.
    connectGuarded(m_boldButton, &QAction::triggered, this, [this](bool) { toggleBold(); });
    connectGuarded(m_italicButton, &QAction::triggered, this, [this](bool) { toggleItalic(); });
    connectGuarded(m_underlineButton, &QAction::triggered, this, [this](bool) { toggleUnderline(); });
    connectGuarded(m_leftAlign, &QAction::triggered, this, [this](bool) { alignLeft(); });
    connectGuarded(m_centerAlign, &QAction::triggered, this, [this](bool) { alignCenter(); });
    connectGuarded(m_rightAlign, &QAction::triggered, this, [this](bool) { alignRight(); });
    connectGuarded(m_bulletsButton, &QAction::triggered, this, [this](bool) { toggleBullets(); });

    m_toolbar->addSeparator();
    // exportHtml passes this field's text as the HTML document's title. Saving as RTF does not use
    // it.
    m_titleEdit = new QLineEdit(S("tytuł dokumentu"), m_toolbar);
    m_titleEdit->setObjectName(QStringLiteral("Edit971"));
    m_titleEdit->setMinimumWidth(110);
    m_toolbar->addWidget(m_titleEdit);
}

void EditingWindow::buildCommands()
{
    // One row of the command table. An empty shortcut means none. An empty enabled function means
    // the action is never registered with m_actions.
    struct Command {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        const char* menu;
        void (EditingWindow::*handler)();
        std::function<bool()> enabled;
    };
    // The menu field picks the menu: "file" and "edit" by name, anything else goes to Help.
    const std::vector<Command> commands {
        {"FileNewCmd", "&Nowy", QKeySequence(Qt::CTRL | Qt::Key_N), "file", &EditingWindow::newDocument, {}},
        {"FileOpenCmd", "&Otwórz...", QKeySequence(Qt::CTRL | Qt::Key_O), "file", &EditingWindow::openDocument, {}},
        {"FileSaveCmd", "Zapi&sz", QKeySequence(Qt::CTRL | Qt::Key_S), "file", &EditingWindow::saveDocument, {}},
        {"FileSaveAsCmd", "Zapis&z jako", {}, "file", &EditingWindow::saveDocumentAs, {}},
        {"JakoHTML1", "Jako &HTML", {}, "file", &EditingWindow::exportHtml, {}},
        {"OtwrzwKestrune1", "&Otwórz w Kestrune", {}, "file", &EditingWindow::openExportInKestrune, {}},
        {"FilePrintCmd", "&Drukuj", QKeySequence(Qt::CTRL | Qt::Key_P), "file", &EditingWindow::print, {}},
        {"FileExitCmd", "Konie&c", QKeySequence(Qt::ALT | Qt::Key_X), "file", &EditingWindow::quit, {}},
        {"EditUndoCmd", "&Cofnij", QKeySequence(Qt::CTRL | Qt::Key_Z), "edit", &EditingWindow::undo,
         [this] { return m_editor->document()->isUndoAvailable(); }},
        {"EditCopyCmd", "&Kopiuj", QKeySequence(Qt::CTRL | Qt::Key_C), "edit", &EditingWindow::copy,
         [this] { return m_editor->textCursor().hasSelection(); }},
        {"EditPaste1", "&Wklej", QKeySequence(Qt::CTRL | Qt::Key_V), "edit", &EditingWindow::paste,
         [this] { return m_editor->canPaste(); }},
        {"EditCutCmd", "Wyt&nij", QKeySequence(Qt::CTRL | Qt::Key_X), "edit", &EditingWindow::cut,
         [this] { return m_editor->textCursor().hasSelection(); }},
        {"EditFontCmd", "&Czcionka...", {}, "edit", &EditingWindow::chooseFont, {}},
        {"Informacje1", "&Informacje", {}, "help", &EditingWindow::showAuthorBox, {}},
    };

    QMenu* file = menuBar()->addMenu(S("&Plik"));
    file->setObjectName(QStringLiteral("Plik1"));
    QMenu* edit = menuBar()->addMenu(S("&Edycja"));
    edit->setObjectName(QStringLiteral("Edycja1"));
    QMenu* help = menuBar()->addMenu(S("Pomo&c"));
    help->setObjectName(QStringLiteral("Pomoc1"));
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("PopupMenu1"));

    // Lets the context menu and the bold default item reuse the same QAction objects, so their
    // shortcuts and enabled states are shared.
    QHash<QString, QAction*> byName;
    for (const Command& c : commands) {
        auto* a = new QAction(S(c.caption), this);
        a->setObjectName(QString::fromLatin1(c.name));
        if (!c.shortcut.isEmpty()) {
            a->setShortcut(c.shortcut);
            // The editor's own keys must not take these first.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // Copied out of the row because the table is destroyed when this method returns, while the
        // lambda lives as long as the action.
        const auto handler = c.handler;
        connectGuarded(a, &QAction::triggered, this, [this, handler](bool) { (this->*handler)(); });
        if (c.enabled)
            m_actions->add(a, c.enabled);
        // Any menu tag other than "file" or "edit" falls to Help.
        QMenu* menu = QByteArrayView(c.menu) == "file" ? file : QByteArrayView(c.menu) == "edit" ? edit
                                                                                                 : help;
        menu->addAction(a);
        // Also added to the window, so its shortcut is active anywhere in the window under
        // WindowShortcut.
        addAction(a);
        byName.insert(a->objectName(), a);
    }
    // "Jako HTML" is the menu's default item.
    QAction* html = byName.value(QStringLiteral("JakoHTML1"));
    // Only the font of this one action changes; other items keep the menu's normal font.
    QFont bold = html->font();
    bold.setBold(true);
    html->setFont(bold);

    // The context menu holds the same Copy, Cut and Paste actions as Edit, so it enables and
    // disables them the same way.
    for (const char* name : {"EditCopyCmd", "EditCutCmd", "EditPaste1"})
        m_contextMenu->addAction(byName.value(QString::fromLatin1(name)));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(byName.value(QStringLiteral("EditFontCmd")));
}

QString EditingWindow::statusText() const { return m_status->text(); }

void EditingWindow::setStatus(const QString& text) { m_status->setText(text); }

// The editor palette's text colour, which changeCurrentFormat sets when nothing is selected.
// chooseFont and exportHtml use it as the default colour.
QColor EditingWindow::defaultColor() const { return m_editor->palette().color(QPalette::Text); }

// --- the document's state --------------------------------------------------

void EditingWindow::documentChanged() { setStatus(m_currentFile + QStringLiteral(", modyfikowany")); }

void EditingWindow::showSelectionFormat()
{
    const QTextCursor cursor = m_editor->textCursor();
    // Computes the format the caret shows: the caret's own properties laid over the document's
    // default font, with no colour, since the toolbar shows none.
    const Rtf::CharFormat f = Rtf::effectiveFormat(m_editor->currentCharFormat(), m_editor->document()->defaultFont(), {});
    // The boxes would write back what they are shown; the buttons act on
    // triggered only, and their group needs their signals to stay exclusive.
    const QSignalBlocker b1(m_fontSize), b2(m_fontName);
    m_boldButton->setChecked(f.bold);
    m_italicButton->setChecked(f.italic);
    m_underlineButton->setChecked(f.underline);
    m_bulletsButton->setChecked(cursor.currentList() != nullptr);
    // Rounded to whole points for the box, so 10.5 pt shows as 11.
    m_fontSize->setValue(int(std::lround(f.pointSize)));
    m_fontName->setEditText(f.family);
    // Any alignment other than right or centre shows as left.
    switch (Rtf::alignOf(cursor.blockFormat())) {
    case Rtf::Align::Right: m_rightAlign->setChecked(true); break;
    case Rtf::Align::Center: m_centerAlign->setChecked(true); break;
    default: m_leftAlign->setChecked(true); break;
    }
    m_actions->scheduleUpdate();
}

QTextCharFormat EditingWindow::currentFormat() const { return m_editor->currentCharFormat(); }

// With a selection, a format carrying only the properties set in the change is merged in, so every
// other property keeps its per-character value.
void EditingWindow::changeCurrentFormat(const TextChange& change)
{
    if (m_editor->textCursor().hasSelection()) {
        QTextCharFormat f;
        if (change.family)
            f.setFontFamilies(QStringList {*change.family});
        if (change.pointSize)
            f.setFontPointSize(*change.pointSize);
        if (change.bold)
            f.setFontWeight(*change.bold ? QFont::Bold : QFont::Normal);
        if (change.italic)
            f.setFontItalic(*change.italic);
        if (change.underline)
            f.setFontUnderline(*change.underline);
        if (change.strike)
            f.setFontStrikeOut(*change.strike);
        if (change.color)
            f.setForeground(*change.color);
        m_editor->mergeCurrentCharFormat(f);
    } else {
        // The defaults: all text without formatting of its own, and new typing.
        QFont font = m_editor->document()->defaultFont();
        if (change.family)
            font.setFamilies(QStringList {*change.family});
        if (change.pointSize)
            font.setPointSizeF(*change.pointSize);
        if (change.bold)
            font.setBold(*change.bold);
        if (change.italic)
            font.setItalic(*change.italic);
        if (change.underline)
            font.setUnderline(*change.underline);
        if (change.strike)
            font.setStrikeOut(*change.strike);
        m_editor->setFont(font);
        if (change.color) {
            QPalette palette = m_editor->palette();
            palette.setColor(QPalette::Text, *change.color);
            m_editor->setPalette(palette);
            // writeRtf gives this colour to the RTF model as the default colour.
            m_defaultColor = *change.color;
        }
        // The file would come out different, so closing must ask.
        m_editor->document()->setModified(true);
    }
    // Refreshes the toolbar, because a change to the defaults emits no format signal of its own.
    showSelectionFormat();
}

void EditingWindow::toggleBold()
{
    // triggered arrives after the check state has flipped, so checked means bold is to be turned
    // on.
    TextChange c;
    c.bold = m_boldButton->isChecked();
    changeCurrentFormat(c);
}

void EditingWindow::toggleItalic()
{
    TextChange c;
    c.italic = m_italicButton->isChecked();
    changeCurrentFormat(c);
}

void EditingWindow::toggleUnderline()
{
    TextChange c;
    c.underline = m_underlineButton->isChecked();
    changeCurrentFormat(c);
}

void EditingWindow::applyFontSize()
{
    // Zero is the box's empty state; Qt refuses sizes below one.
    if (m_fontSize->value() <= 0)
        return;
    // A positive size is applied as a whole number of points.
    TextChange c;
    c.pointSize = double(m_fontSize->value());
    changeCurrentFormat(c);
}

void EditingWindow::applyFontName()
{
    // A blank name changes nothing, but focus still returns to the editor so typing can continue.
    const QString name = m_fontName->currentText().trimmed();
    if (!name.isEmpty()) {
        TextChange c;
        c.family = name;
        changeCurrentFormat(c);
    }
    m_editor->setFocus();
}

void EditingWindow::applyAlignment(QAction* button)
{
    const int tag = button->data().toInt();
    // Maps tag to alignment: 1 is right, 2 is centre, anything else is left.
    const Rtf::Align align = tag == 1 ? Rtf::Align::Right : tag == 2 ? Rtf::Align::Center
                                                                     : Rtf::Align::Left;
    // setAlignment acts on the paragraphs under the caret or selection, not on characters.
    m_editor->setAlignment(Rtf::qtAlignment(align));
    showSelectionFormat();
}

void EditingWindow::alignLeft() { applyAlignment(m_leftAlign); }

void EditingWindow::alignCenter() { applyAlignment(m_centerAlign); }

void EditingWindow::alignRight() { applyAlignment(m_rightAlign); }

void EditingWindow::toggleBullets()
{
    // Wrapped in one edit block, so a single undo reverses the whole change, even over several
    // paragraphs.
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    if (m_bulletsButton->isChecked()) {
        // Turning bullets on creates a disc list, unless the caret is already in a list.
        if (!cursor.currentList())
            cursor.createList(QTextListFormat::ListDisc);
    } else {
        QTextDocument* doc = m_editor->document();
        // Turning bullets off walks the paragraphs from the selection's start to its end. Each one
        // in a list is removed from it and has its indent set to 0, so it sits at the margin.
        QTextBlock block = doc->findBlock(cursor.selectionStart());
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        while (block.isValid()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor c(block);
                QTextBlockFormat f = block.blockFormat();
                f.setIndent(0);
                c.setBlockFormat(f);
            }
            // Stops at the selection's last paragraph. With no selection, start and end lie in one
            // paragraph, so only that paragraph changes.
            if (block == last)
                break;
            block = block.next();
        }
    }
    cursor.endEditBlock();
    showSelectionFormat();
}

// --- files ----------------------------------------------------------------

bool EditingWindow::askSave()
{
    // true means the caller may go on: the text is unmodified, the user declined to save, or the
    // save succeeded. false comes only from a cancelled or failed save.
    if (!m_editor->document()->isModified())
        return true;
    // Answering No discards the changes and lets the caller continue.
    if (!Prompt::instance().yesNo(this, QStringLiteral("Pytanie:"), S(kSaveQuestion)))
        return true;
    return save();
}

bool EditingWindow::save()
{
    // A document with no name yet is sent to saveAs to get one.
    if (m_currentFile == S(kUnsaved))
        return saveAs();
    return writeRtf(m_currentFile);
}

bool EditingWindow::saveAs()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz jako...");
    q.folder = m_lastFolder;
    q.filter = S(kRtfFilter);
    const auto answer = Prompt::instance().saveFile(this, q);
    // On a cancelled or empty answer nothing is written. The resulting false makes askSave stop a
    // close, new or open.
    if (!answer || answer->path().isEmpty())
        return false;
    const QString path = withExtension(answer->path(), QStringLiteral(".rtf"));
    if (!mayReplace(this, answer->path(), path) || !writeRtf(path))
        return false;
    return true;
}

bool EditingWindow::writeRtf(const QString& path)
{
    // The editor's document becomes the RTF model, with m_defaultColor as its default colour, and
    // is then serialised. The name, folder and unmodified state are recorded only after the bytes
    // have been written.
    const Rtf::Document model = Rtf::fromTextDocument(*m_editor->document(), m_defaultColor);
    QString error;
    if (!TextFile::writeBytes(path, Rtf::write(model), &error)) {
        ErrorBox::show(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, error));
        return false;
    }
    m_currentFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
    setStatus(m_currentFile + QStringLiteral(", zapisany"));
    m_editor->document()->setModified(false);
    return true;
}

// A read failure is thrown, not shown, and the current document is left untouched.
void EditingWindow::loadFile(const QString& path)
{
    QString error;
    const auto bytes = TextFile::readBytes(path, &error);
    if (!bytes)
        throw std::runtime_error(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, error).toStdString());
    // Parsed RTF is rendered into the editor's existing document, so the editor keeps its document
    // object.
    if (const auto model = Rtf::read(*bytes)) {
        Rtf::toTextDocument(*model, *m_editor->document());
    } else {
        // Not RTF: taken as plain text, as the rich-edit control does.
        m_editor->setPlainText(TextFile::decode(*bytes, TextFile::Encoding::Auto));
    }
    // Undo cannot reach back into the previous document, and the freshly loaded text counts as
    // unmodified.
    m_editor->document()->clearUndoRedoStacks();
    m_editor->document()->setModified(false);
    // The caret starts at the top of the loaded text.
    m_editor->moveCursor(QTextCursor::Start);
    m_currentFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
}

void EditingWindow::newDocument()
{
    if (!askSave())
        return;
    m_currentFile = S(kUnsaved);
    // The last HTML export belonged to the old document, so the external-editor command will ask
    // for a new export.
    m_htmlFile.clear();
    m_editor->clear();
    // clear() keeps the caret's format, taken from the last file's text; a
    // new document's text has none of its own, so the defaults reach it.
    m_editor->setCurrentCharFormat(QTextCharFormat());
    m_editor->document()->clearUndoRedoStacks();
    m_editor->document()->setModified(false);
    setStatus(QString());
}

void EditingWindow::openDocument()
{
    if (!askSave())
        return;
    Prompt::FileQuestion q;
    q.caption = S("Otwórz");
    q.folder = m_lastFolder;
    q.filter = S(kRtfFilter);
    // Cancelling the dialog or giving an empty path leaves the current document as it is.
    const auto path = Prompt::instance().openFile(this, q);
    if (!path || path->isEmpty())
        return;
    // If loadFile throws, the status keeps its previous text, because the line below is never
    // reached.
    loadFile(*path);
    setStatus(m_currentFile + QStringLiteral(", otworzony"));
}

void EditingWindow::saveDocument() { save(); }

void EditingWindow::saveDocumentAs() { saveAs(); }

void EditingWindow::exportHtml()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz jako");
    q.folder = m_lastFolder;
    q.filter = S(kHtmlFilter);
    const auto answer = Prompt::instance().saveFile(this, q);
    if (!answer || answer->path().isEmpty())
        return;
    const QString path = withExtension(answer->path(), QStringLiteral(".html"));
    if (!mayReplace(this, answer->path(), path))
        return;
    m_editor->moveCursor(QTextCursor::Start);
    HtmlExport exporter;
    QString error;
    // The editor's colour and the title field's text go to the export as the default colour and
    // the document title.
    const bool saved = exporter.saveAsHtml(*m_editor->document(), defaultColor(), m_titleEdit->text(), path, &error);
    // The export walks the text from its start; the caret ends after its last character.
    m_editor->moveCursor(QTextCursor::End);
    // A failed write is thrown, and m_htmlFile keeps the previous export.
    if (!saved)
        throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, error).toStdString());
    // Remembered only once written, so the editor never gets a file that is not there.
    m_htmlFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
}

void EditingWindow::openExportInKestrune()
{
    // With no export from this document, a message is shown instead of a launch.
    if (m_htmlFile.isEmpty()) {
        Prompt::instance().message(this, S(kApplicationTitle), S("Musisz najpierw zapisać plik jako HTML"),
                                   QMessageBox::Ok, Prompt::Icon::None);
        return;
    }
    Launcher::Start start;
    // The external editor is looked for in the folder ProgramDir::get() returns, and is started
    // detached with the HTML path as its only argument. A failed start is thrown.
    start.program = ProgramDir::get() + QStringLiteral("/kestrune");
    start.arguments = QStringList {m_htmlFile};
    QString error;
    if (!Launcher::startDetached(start, &error))
        throw std::runtime_error(
            QStringLiteral("Nie można uruchomić edytora %1: %2").arg(start.program, error).toStdString());
}

void EditingWindow::print()
{
    // Present in the menu, prints nothing.
}

// close() runs closeEvent, so the save and quit questions apply here as well.
void EditingWindow::quit() { close(); }

void EditingWindow::undo() { m_editor->undo(); }

void EditingWindow::copy() { m_editor->copy(); }

void EditingWindow::paste() { m_editor->paste(); }

void EditingWindow::cut() { m_editor->cut(); }

void EditingWindow::chooseFont()
{
    // With a selection, the dialog starts from the caret's format. Without one, it starts from the
    // defaults alone, because the change will then go to the defaults.
    const QTextCharFormat current = m_editor->textCursor().hasSelection() ? currentFormat() : QTextCharFormat();
    // Unlike the toolbar, this passes the editor's text colour, so the dialog opens with a colour.
    const Rtf::CharFormat f = Rtf::effectiveFormat(current, m_editor->document()->defaultFont(), defaultColor());
    QFont font(f.family);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strike);

    FontColorDialog fontDialog(this);
    fontDialog.setCurrentFont(font);
    fontDialog.setColor(*f.color);
    // Cancelling the dialog changes nothing.
    if (Modal::exec(&fontDialog) != QDialog::Accepted)
        return;
    const QFont chosen = fontDialog.currentFont();
    TextChange change;
    change.family = chosen.family();
    // A font sized in pixels reports -1 here; the size is then left as it is.
    if (chosen.pointSizeF() > 0)
        change.pointSize = chosen.pointSizeF();
    // Every property is set, so a selection takes the dialog's whole choice, not just what the
    // user altered.
    change.bold = chosen.bold();
    change.italic = chosen.italic();
    change.underline = chosen.underline();
    change.strike = chosen.strikeOut();
    change.color = fontDialog.color();
    changeCurrentFormat(change);
}

void EditingWindow::showAuthorBox() { Modal::exec(m_authorBox); }

// --- closing and placement --------------------------------------------------

void EditingWindow::closeEvent(QCloseEvent* event)
{
    // close stays false unless the save step lets the close go on and the user then confirms
    // quitting.
    bool close = false;
    runGuarded([&] {
        if (!askSave())
            return;
        close = Prompt::instance().yesNo(this, QStringLiteral("Koniec:"), S("Zakończyć pracę programu?"));
    });
    // An ignored event keeps the window open and the document as it is.
    if (!close) {
        event->ignore();
        return;
    }
    // Placement is stored only for a close that was accepted.
    runGuarded([this] { storePlacement(); });
    event->accept();
}

void EditingWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Restored only on the first show; later shows, such as after hiding, keep the current
    // placement.
    if (!m_placementRestored) {
        m_placementRestored = true;
        runGuarded([this] { restorePlacement(); });
    }
}

void EditingWindow::restorePlacement()
{
    // Settings come from the registry-style store at the path in Options, under the program's
    // name.
    const RegistryStore store(m_options.programName, m_options.registryPath);
    // Said now: the placement then reads as the default, and only the close would tell.
    if (!store.readError().isEmpty())
        ErrorBox::show(store.readError());
    const QString key = QStringLiteral("Software\\") + m_options.programName;
    // Values are stored as base64 text. A missing value decodes to empty, and the current geometry
    // stays.
    const QByteArray geometry = QByteArray::fromBase64(store.readString(key, QStringLiteral("geometry")).toLatin1());
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray layout = QByteArray::fromBase64(store.readString(key, QStringLiteral("layout")).toLatin1());
    // kLayoutVersion must match the version the layout was saved with, or Qt refuses it and the
    // toolbar keeps its place.
    if (!layout.isEmpty())
        restoreState(layout, kLayoutVersion);
}

void EditingWindow::storePlacement()
{
    // Both values are written under "Software\<program name>" and then flushed. A flush failure is
    // thrown with the store's path.
    RegistryStore store(m_options.programName, m_options.registryPath);
    const QString key = QStringLiteral("Software\\") + m_options.programName;
    store.writeString(key, QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    store.writeString(key, QStringLiteral("layout"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
    QString error;
    if (!store.flush(&error))
        throw std::runtime_error(
            QStringLiteral("Nie można zapisać ustawień %1: %2").arg(store.path(), error).toStdString());
}
