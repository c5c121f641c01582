/*
 * TForm1 is the editor's main window. It holds a RichEdit in the centre, a toolbar with font name
 * and size boxes, style, alignment and bullet toggles and a title field, menus built from a
 * command table, and a status label. Editor signals lead to editorSelectionChange, which copies
 * the current format into the toolbar. Toolbar and dialog handlers build a TextChange and pass it
 * to changeCurrText, which either merges it into the selection or changes the editor's default
 * font and palette. Files go through the Rtf model: writeRtf converts the document with
 * fromTextDocument and Rtf::write, and loadFile uses Rtf::read and toTextDocument, falling back to
 * plain text. CurrentFile holds either a path or the kUnsaved text, and window placement is
 * restored on the first show and stored on close.
 */
#include "pomrel/unit1.h"

#include "pomrel/fontdialog.h"
#include "pomrel/jvanimtitle.h"
#include "pomrel/richedit.h"
#include "pomrel/rtf/jvrichedittohtml.h"
#include "pomrel/rtf/rtfdocument.h"
#include "pomrel/rtf/rtfreader.h"
#include "pomrel/rtf/rtfwriter.h"
#include "pomrel/unit2.h"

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

constexpr auto kApplicationTitle = "Pomrel 1.0 - edytorek WYSIWYG";
constexpr auto kAnimatedTitle = "Tervion Software: Pomrel (K3)";
constexpr auto kSaveQuestion = "Aktualnie modyfikowany dokument został edytowany. Zapisać?";
constexpr auto kRtfFilter = "Pliki RichText (*.rtf)";
constexpr auto kHtmlFilter = "Dokumenty HTML (*.html)";
// Passed to both saveState and restoreState. restoreState rejects a stored layout whose version
// differs.
constexpr int kLayoutVersion = 1;

// The literals hold Polish letters written as UTF-8, so they are converted with fromUtf8 and not
// as Latin-1.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QString programBaseName()
{
    // completeBaseName drops only the last suffix. This name is the default program name, and the
    // registry path is derived from it.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// A glyph of our own where the desktop has no icon theme.
QIcon glyph(const char* themeName)
{
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    // Fallback drawing on a 32×32 transparent pixmap. A name that matches none of the cases below
    // gives a blank, transparent icon.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    const auto letter = [&](const QString& text, bool bold, bool italic, bool underline) {
        QFont f(QStringLiteral("Serif"));
        f.setPixelSize(26);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        p.setFont(f);
        p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    };
    const auto lines = [&](Qt::Alignment align) {
        for (int i = 0; i < 4; ++i) {
            // Lines alternate between 26 and 18 px wide. For right alignment x = 29 - width, so
            // every line ends at 29. Centred, the short line starts at (32 - 18) / 2 = 7.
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
            p.drawEllipse(QPointF(6, 7 + i * 9), 1.5, 1.5);
            p.drawLine(12, 7 + i * 9, 29, 7 + i * 9);
        }
    return QIcon(pixmap);
}

// An extension is added to a file name with no dot; a dot in a folder name
// does not count.
QString withExtension(const QString& path, const QString& extension)
{
    // "/home/a.b/notes" has no dot in its file name and becomes "/home/a.b/notes.rtf". "notes.txt"
    // is kept as typed.
    return QFileInfo(path).fileName().contains(u'.') ? path : path + extension;
}

// The file dialog asked about the name typed, not about the one with the
// extension added.
bool mayReplace(QWidget* parent, const QString& chosen, const QString& path)
{
    // The question is asked only when an extension was added and the resulting file already
    // exists.
    if (path == chosen || !QFileInfo::exists(path))
        return true;
    return Prompt::instance().yesNo(parent, QStringLiteral("Pytanie:"),
                                    QStringLiteral("Plik ") + path + QStringLiteral(" już istnieje. Zastąpić go?"));
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : TForm1(Options {}, parent)
{
}

TForm1::TForm1(const Options& options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(options)
{
    // The program name is filled in first, because the default registry path is derived from it.
    if (m_options.programName.isEmpty())
        m_options.programName = programBaseName();
    if (m_options.registryPath.isEmpty())
        m_options.registryPath = RegistryStore::defaultPath(m_options.programName);

    setObjectName(QStringLiteral("Form1"));
    // The error box's title is set before any handler connected below can run.
    ErrorBox::configure(S(kApplicationTitle));
    resize(544, 375);

    editor = new RichEdit(this);
    editor->setObjectName(QStringLiteral("editor"));
    editor->setLineWrapMode(QTextEdit::WidgetWidth);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(editor);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    bar->addWidget(m_status, 1);
    setStatusBar(bar);

    // m_actions must exist before buildCommands, which registers the enable predicates with it.
    m_actions = new Actions(this);
    buildToolbar();
    buildCommands();

    Form2 = new TForm2(this);
    JvAnimTitle1 = new TJvAnimTitle(this, S(kAnimatedTitle), m_options.titleIntervalMs, this);

    connectGuarded(editor, &QTextEdit::textChanged, this, [this] { editorChange(); });
    connectGuarded(editor, &QTextEdit::cursorPositionChanged, this, [this] { editorSelectionChange(); });
    connectGuarded(editor, &QTextEdit::selectionChanged, this, [this] { editorSelectionChange(); });
    connectGuarded(editor, &QTextEdit::currentCharFormatChanged, this,
                   [this](const QTextCharFormat&) { editorSelectionChange(); });
    // Undo and copy availability and clipboard changes only schedule an update of the registered
    // actions' enabled states.
    connect(editor, &QTextEdit::undoAvailable, m_actions, &Actions::scheduleUpdate);
    connect(editor, &QTextEdit::copyAvailable, m_actions, &Actions::scheduleUpdate);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, m_actions, &Actions::scheduleUpdate);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped to
    // global through the viewport.
    connectGuarded(editor, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& pos) { PopupMenu1->popup(editor->viewport()->mapToGlobal(pos)); });

    // FormCreate runs last, because it reads and updates the widgets and actions created above.
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    CurrentFile = S(kUnsaved);
    setStatus(CurrentFile);
    // Cleared so that a fresh window does not ask to save.
    editor->document()->setModified(false);
    editorSelectionChange();
    m_actions->updateAll();
}

void TForm1::buildToolbar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Small buttons and a font box of a fixed width keep the title field in
    // sight at the window's first size, whatever fonts are installed.
    ToolBar1->setIconSize(QSize(16, 16));

    fontname = new QComboBox(ToolBar1);
    fontname->setObjectName(QStringLiteral("fontname"));
    // Editable with NoInsert: a typed name is applied but never added to the list.
    fontname->setEditable(true);
    fontname->setInsertPolicy(QComboBox::NoInsert);
    fontname->setMaxVisibleItems(10);
    // The box's width follows ten characters, not the longest installed family name.
    fontname->setMinimumContentsLength(10);
    fontname->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontname->addItems(QFontDatabase::families());
    fontname->setToolTip(QStringLiteral("Font Name"));
    fontname->setStatusTip(QStringLiteral("Select font name"));
    ToolBar1->addWidget(fontname);
    // A name picked from the list, or typed and confirmed with Enter.
    connectGuarded(fontname, &QComboBox::textActivated, this, [this](const QString&) { fontnameChange(); });
    connectGuarded(fontname->lineEdit(), &QLineEdit::returnPressed, this, [this] { fontnameChange(); });

    fontsize = new QSpinBox(ToolBar1);
    fontsize->setObjectName(QStringLiteral("fontsize"));
    // Zero is the empty state. 1638 pt is 3276 half-points, the upper clamp the writer puts on
    // \fs.
    fontsize->setRange(0, 1638);
    fontsize->setValue(0);
    // Without keyboard tracking, valueChanged fires on Enter, loss of focus or the arrows, not on
    // every typed digit.
    fontsize->setKeyboardTracking(false);
    fontsize->setToolTip(QStringLiteral("Font Size"));
    fontsize->setStatusTip(QStringLiteral("Select font size"));
    ToolBar1->addWidget(fontsize);
    connectGuarded(fontsize, &QSpinBox::valueChanged, this, [this](int) { fontsizeChange(); });

    // A hint has the form "tooltip|status tip". Without '|' both take the same text, and a null
    // hint uses the caption.
    const auto button = [this](const char* name, const char* caption, const char* icon, const char* hint) {
        auto* a = new QAction(glyph(icon), QString::fromLatin1(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        const QStringList parts = QString::fromLatin1(hint ? hint : caption).split(u'|');
        a->setToolTip(parts.value(0));
        a->setStatusTip(parts.value(1, parts.value(0)));
        ToolBar1->addAction(a);
        return a;
    };
    ToolBar1->addSeparator();
    boldbutton = button("boldbutton", "Bold", "format-text-bold", nullptr);
    italicbutton = button("italicbutton", "Italic", "format-text-italic", nullptr);
    underlinebutton = button("underlinebutton", "Underline", "format-text-underline", nullptr);
    ToolBar1->addSeparator();
    leftalign = button("leftalign", "Align Left", "format-justify-left", nullptr);
    centeralign = button("centeralign", "Center", "format-justify-center", nullptr);
    rightalign = button("rightalign", "Align Right", "format-justify-right", nullptr);
    // The tags are 0 left, 1 right and 2 centre, decoded in alignClick. The tag order is not the
    // button order.
    leftalign->setData(0);
    centeralign->setData(2);
    rightalign->setData(1);
    // Exclusive: checking one button unchecks the others. editorSelectionChange relies on this and
    // checks only one of them.
    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    for (QAction* a : {leftalign, centeralign, rightalign})
        m_alignGroup->addAction(a);
    ToolBar1->addSeparator();
    bulletsbutton = button("bulletsbutton", "Bullets", "format-list-unordered", "Bullets|Enter bullet mode");

    connectGuarded(boldbutton, &QAction::triggered, this, [this](bool) { boldbuttonClick(); });
    connectGuarded(italicbutton, &QAction::triggered, this, [this](bool) { italicbuttonClick(); });
    connectGuarded(underlinebutton, &QAction::triggered, this, [this](bool) { underlinebuttonClick(); });
    connectGuarded(leftalign, &QAction::triggered, this, [this](bool) { leftalignClick(); });
    connectGuarded(centeralign, &QAction::triggered, this, [this](bool) { centeralignClick(); });
    connectGuarded(rightalign, &QAction::triggered, this, [this](bool) { rightalignClick(); });
    connectGuarded(bulletsbutton, &QAction::triggered, this, [this](bool) { bulletsbuttonClick(); });

    ToolBar1->addSeparator();
    // Its text is the title passed to the HTML export.
    Edit971 = new QLineEdit(S("tytuł dokumentu"), ToolBar1);
    Edit971->setObjectName(QStringLiteral("Edit971"));
    Edit971->setMinimumWidth(110);
    ToolBar1->addWidget(Edit971);
}

void TForm1::buildCommands()
{
    // One row per menu command. The handler runs on triggered. When enabled is set, the action is
    // registered with m_actions so that its enabled state follows the predicate. Actions without a
    // predicate are not registered.
    struct Command {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        const char* menu;
        void (TForm1::*handler)();
        std::function<bool()> enabled;
    };
    const std::vector<Command> commands {
        {"FileNewCmd", "&Nowy", QKeySequence(Qt::CTRL | Qt::Key_N), "file", &TForm1::FileNewCmdExecute, {}},
        {"FileOpenCmd", "&Otwórz...", QKeySequence(Qt::CTRL | Qt::Key_O), "file", &TForm1::FileOpenCmdExecute, {}},
        {"FileSaveCmd", "Zapi&sz", QKeySequence(Qt::CTRL | Qt::Key_S), "file", &TForm1::FileSaveCmdExecute, {}},
        {"FileSaveAsCmd", "Zapis&z jako", {}, "file", &TForm1::FileSaveAsCmdExecute, {}},
        {"JakoHTML1", "Jako &HTML", {}, "file", &TForm1::JakoHTML1Click, {}},
        {"OtwrzwKestrune1", "&Otwórz w Kestrune", {}, "file", &TForm1::OtwrzwKestrune1Click, {}},
        {"FilePrintCmd", "&Drukuj", QKeySequence(Qt::CTRL | Qt::Key_P), "file", &TForm1::FilePrintCmdExecute, {}},
        {"FileExitCmd", "Konie&c", QKeySequence(Qt::ALT | Qt::Key_X), "file", &TForm1::FileExitCmdExecute, {}},
        {"EditUndoCmd", "&Cofnij", QKeySequence(Qt::CTRL | Qt::Key_Z), "edit", &TForm1::EditUndoCmdExecute,
         [this] { return editor->document()->isUndoAvailable(); }},
        {"EditCopyCmd", "&Kopiuj", QKeySequence(Qt::CTRL | Qt::Key_C), "edit", &TForm1::EditCopyCmdExecute,
         [this] { return editor->textCursor().hasSelection(); }},
        {"EditPaste1", "&Wklej", QKeySequence(Qt::CTRL | Qt::Key_V), "edit", &TForm1::EditPaste1Execute,
         [this] { return editor->canPaste(); }},
        {"EditCutCmd", "Wyt&nij", QKeySequence(Qt::CTRL | Qt::Key_X), "edit", &TForm1::EditCutCmdExecute,
         [this] { return editor->textCursor().hasSelection(); }},
        {"EditFontCmd", "&Czcionka...", {}, "edit", &TForm1::EditFontCmdExecute, {}},
        {"Informacje1", "&Informacje", {}, "help", &TForm1::Informacje1Click, {}},
    };

    QMenu* file = menuBar()->addMenu(S("&Plik"));
    file->setObjectName(QStringLiteral("Plik1"));
    QMenu* edit = menuBar()->addMenu(S("&Edycja"));
    edit->setObjectName(QStringLiteral("Edycja1"));
    QMenu* help = menuBar()->addMenu(S("Pomo&c"));
    help->setObjectName(QStringLiteral("Pomoc1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    QHash<QString, QAction*> byName;
    for (const Command& c : commands) {
        auto* a = new QAction(S(c.caption), this);
        a->setObjectName(QString::fromLatin1(c.name));
        if (!c.shortcut.isEmpty()) {
            a->setShortcut(c.shortcut);
            // The editor's own keys must not take these first.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        const auto handler = c.handler;
        // The handler is copied out of the row, because the commands vector is local and is gone
        // once buildCommands returns.
        connectGuarded(a, &QAction::triggered, this, [this, handler](bool) { (this->*handler)(); });
        if (c.enabled)
            m_actions->add(a, c.enabled);
        // Any menu key other than "file" or "edit" lands in the help menu.
        QMenu* menu = QByteArrayView(c.menu) == "file" ? file : QByteArrayView(c.menu) == "edit" ? edit
                                                                                                 : help;
        menu->addAction(a);
        // Also added to the window, so the window-context shortcut set above belongs to this
        // window.
        addAction(a);
        byName.insert(a->objectName(), a);
    }
    // "Jako HTML" is the menu's default item.
    QAction* html = byName.value(QStringLiteral("JakoHTML1"));
    QFont bold = html->font();
    bold.setBold(true);
    html->setFont(bold);

    // The popup reuses the Edit menu's QAction objects, so handlers, shortcuts and enabled states
    // stay the same in both places.
    for (const char* name : {"EditCopyCmd", "EditCutCmd", "EditPaste1"})
        PopupMenu1->addAction(byName.value(QString::fromLatin1(name)));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(byName.value(QStringLiteral("EditFontCmd")));
}

QString TForm1::statusText() const { return m_status->text(); }

void TForm1::setStatus(const QString& text) { m_status->setText(text); }

// This is the editor palette's text colour, which changeCurrText replaces when there is no
// selection.
QColor TForm1::defaultColor() const { return editor->palette().color(QPalette::Text); }

// --- the document's state --------------------------------------------------

void TForm1::editorChange() { setStatus(CurrentFile + QStringLiteral(", modyfikowany")); }

void TForm1::editorSelectionChange()
{
    const QTextCursor cursor = editor->textCursor();
    // Properties that currentCharFormat leaves unset are taken from the document's default font.
    // No colour is passed, because none is shown.
    const Rtf::CharFormat f = Rtf::effectiveFormat(editor->currentCharFormat(), editor->document()->defaultFont(), {});
    // The boxes would write back what they are shown; the buttons act on
    // triggered only, and their group needs their signals to stay exclusive.
    const QSignalBlocker b1(fontsize), b2(fontname);
    boldbutton->setChecked(f.bold);
    italicbutton->setChecked(f.italic);
    underlinebutton->setChecked(f.underline);
    bulletsbutton->setChecked(cursor.currentList() != nullptr);
    // The spin box holds whole points: 10.5 is shown as 11, since lround rounds halves away from
    // zero.
    fontsize->setValue(int(std::lround(f.pointSize)));
    fontname->setEditText(f.family);
    // Justify falls to the default and checks the left button, as there is no justify button.
    switch (Rtf::alignOf(cursor.blockFormat())) {
    case Rtf::Align::Right: rightalign->setChecked(true); break;
    case Rtf::Align::Center: centeralign->setChecked(true); break;
    default: leftalign->setChecked(true); break;
    }
    m_actions->scheduleUpdate();
}

QTextCharFormat TForm1::currTextFormat() const { return editor->currentCharFormat(); }

void TForm1::changeCurrText(const TextChange& change)
{
    // Only the fields set in change are set in f. mergeCurrentCharFormat then applies just those
    // and keeps every other property of each selected character.
    if (editor->textCursor().hasSelection()) {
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
        editor->mergeCurrentCharFormat(f);
    } else {
        // The defaults: all text without formatting of its own, and new typing.
        QFont font = editor->document()->defaultFont();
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
        editor->setFont(font);
        if (change.color) {
            QPalette palette = editor->palette();
            palette.setColor(QPalette::Text, *change.color);
            editor->setPalette(palette);
            // Kept so that writeRtf gives the chosen default colour to fromTextDocument.
            m_defaultColor = *change.color;
        }
        // The file would come out different, so closing must ask.
        editor->document()->setModified(true);
    }
    // The toolbar is refreshed here because the default-font path need not emit a format change
    // from the editor.
    editorSelectionChange();
}

void TForm1::boldbuttonClick()
{
    TextChange c;
    // On triggered, isChecked already holds the toggled state, so the button's new state is the
    // value applied.
    c.bold = boldbutton->isChecked();
    changeCurrText(c);
}

void TForm1::italicbuttonClick()
{
    TextChange c;
    c.italic = italicbutton->isChecked();
    changeCurrText(c);
}

void TForm1::underlinebuttonClick()
{
    TextChange c;
    c.underline = underlinebutton->isChecked();
    changeCurrText(c);
}

void TForm1::fontsizeChange()
{
    // Zero is the box's empty state; Qt refuses sizes below one.
    if (fontsize->value() <= 0)
        return;
    TextChange c;
    c.pointSize = double(fontsize->value());
    changeCurrText(c);
}

void TForm1::fontnameChange()
{
    // Blank or space-only names are ignored, but focus still returns to the editor.
    const QString name = fontname->currentText().trimmed();
    if (!name.isEmpty()) {
        TextChange c;
        c.family = name;
        changeCurrText(c);
    }
    editor->setFocus();
}

void TForm1::alignClick(QAction* button)
{
    const int tag = button->data().toInt();
    // Tag 1 maps to right and 2 to centre. Any other value, including 0, maps to left.
    const Rtf::Align align = tag == 1 ? Rtf::Align::Right : tag == 2 ? Rtf::Align::Center
                                                                     : Rtf::Align::Left;
    editor->setAlignment(Rtf::qtAlignment(align));
    editorSelectionChange();
}

void TForm1::leftalignClick() { alignClick(leftalign); }

void TForm1::centeralignClick() { alignClick(centeralign); }

void TForm1::rightalignClick() { alignClick(rightalign); }

void TForm1::bulletsbuttonClick()
{
    QTextCursor cursor = editor->textCursor();
    // One edit block, so adding or removing bullets is undone in a single step.
    cursor.beginEditBlock();
    if (bulletsbutton->isChecked()) {
        // A list is created only when the cursor is not already in one. Pressing the button inside
        // a list adds nothing.
        if (!cursor.currentList())
            cursor.createList(QTextListFormat::ListDisc);
    } else {
        QTextDocument* doc = editor->document();
        // Walks every block from the selection's start to its end, both included. With no
        // selection both ends are the same block, so the loop runs once.
        QTextBlock block = doc->findBlock(cursor.selectionStart());
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        while (block.isValid()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor c(block);
                QTextBlockFormat f = block.blockFormat();
                // The block leaves the list with its indent reset to 0.
                f.setIndent(0);
                c.setBlockFormat(f);
            }
            // The check at the last block comes before moving on. isValid stops the walk at the
            // end of the document.
            if (block == last)
                break;
            block = block.next();
        }
    }
    cursor.endEditBlock();
    editorSelectionChange();
}

// --- files ----------------------------------------------------------------

bool TForm1::askSave()
{
    // Returns true to go on when the document is unmodified, when the user declines saving, or
    // when the save succeeds. It returns false when saving fails or the save dialog is cancelled,
    // which stops the caller.
    if (!editor->document()->isModified())
        return true;
    if (!Prompt::instance().yesNo(this, QStringLiteral("Pytanie:"), S(kSaveQuestion)))
        return true;
    return save();
}

bool TForm1::save()
{
    // A CurrentFile equal to the unsaved text means there is no path yet, so a name is asked for.
    if (CurrentFile == S(kUnsaved))
        return saveAs();
    return writeRtf(CurrentFile);
}

bool TForm1::saveAs()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz jako...");
    q.folder = m_lastFolder;
    q.filter = S(kRtfFilter);
    const auto answer = Prompt::instance().saveFile(this, q);
    if (!answer || answer->path().isEmpty())
        return false;
    const QString path = withExtension(answer->path(), QStringLiteral(".rtf"));
    // Short-circuit: the file is written only when replacing is allowed. A false from either call
    // returns false.
    if (!mayReplace(this, answer->path(), path) || !writeRtf(path))
        return false;
    return true;
}

bool TForm1::writeRtf(const QString& path)
{
    const Rtf::Document model = Rtf::fromTextDocument(*editor->document(), m_defaultColor);
    QString error;
    if (!TextFile::writeBytes(path, Rtf::write(model), &error)) {
        ErrorBox::show(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, error));
        return false;
    }
    // State is updated only after a successful write, so a failed save keeps the old name and the
    // modified flag.
    CurrentFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
    setStatus(CurrentFile + QStringLiteral(", zapisany"));
    editor->document()->setModified(false);
    return true;
}

void TForm1::loadFile(const QString& path)
{
    QString error;
    const auto bytes = TextFile::readBytes(path, &error);
    if (!bytes)
        throw std::runtime_error(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, error).toStdString());
    // read returns nullopt when the bytes are not RTF.
    if (const auto model = Rtf::read(*bytes)) {
        Rtf::toTextDocument(*model, *editor->document());
    } else {
        // Not RTF: taken as plain text, as the rich-edit control does.
        editor->setPlainText(TextFile::decode(*bytes, TextFile::Encoding::Auto));
    }
    // Undo history is cleared so the loaded text cannot be undone into the previous document. The
    // modified flag is reset because loading itself changed the text.
    editor->document()->clearUndoRedoStacks();
    editor->document()->setModified(false);
    editor->moveCursor(QTextCursor::Start);
    CurrentFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
}

void TForm1::FileNewCmdExecute()
{
    if (!askSave())
        return;
    CurrentFile = S(kUnsaved);
    // Cleared so that Kestrune cannot open the HTML of the previous document.
    HtmlFile.clear();
    editor->clear();
    editor->document()->clearUndoRedoStacks();
    editor->document()->setModified(false);
    // The status is left empty here, unlike FormCreate, which shows the unsaved name.
    setStatus(QString());
}

void TForm1::FileOpenCmdExecute()
{
    if (!askSave())
        return;
    Prompt::FileQuestion q;
    q.caption = S("Otwórz");
    q.folder = m_lastFolder;
    q.filter = S(kRtfFilter);
    const auto path = Prompt::instance().openFile(this, q);
    // A cancelled or empty choice leaves the current document as it is.
    if (!path || path->isEmpty())
        return;
    loadFile(*path);
    setStatus(CurrentFile + QStringLiteral(", otworzony"));
}

void TForm1::FileSaveCmdExecute() { save(); }

void TForm1::FileSaveAsCmdExecute() { saveAs(); }

void TForm1::JakoHTML1Click()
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
    // The cursor is moved to the start before the export. SaveAsHtml gets the document, the
    // default colour and the toolbar title.
    editor->moveCursor(QTextCursor::Start);
    TJvRichEditToHtml JvRichEditToHtml1;
    QString error;
    if (!JvRichEditToHtml1.SaveAsHtml(*editor->document(), defaultColor(), Edit971->text(), path, &error))
        throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, error).toStdString());
    // Remembered only once written, so the editor never gets a file that is not there.
    HtmlFile = path;
    m_lastFolder = QFileInfo(path).absolutePath();
}

void TForm1::OtwrzwKestrune1Click()
{
    // Kestrune can open only a file that JakoHTML1Click has written for this document.
    if (HtmlFile.isEmpty()) {
        Prompt::instance().message(this, S(kApplicationTitle), S("Musisz najpierw zapisać plik jako HTML"),
                                   QMessageBox::Ok, Prompt::Icon::None);
        return;
    }
    Launcher::Start start;
    // The program is looked for in the directory that ProgramDir returns.
    start.program = ProgramDir::get() + QStringLiteral("/kestrune");
    start.arguments = QStringList {HtmlFile};
    QString error;
    if (!Launcher::startDetached(start, &error))
        throw std::runtime_error(
            QStringLiteral("Nie można uruchomić edytora %1: %2").arg(start.program, error).toStdString());
}

void TForm1::FilePrintCmdExecute()
{
    // Present in the menu, prints nothing.
}

void TForm1::FileExitCmdExecute() { close(); }

void TForm1::EditUndoCmdExecute() { editor->undo(); }

void TForm1::EditCopyCmdExecute() { editor->copy(); }

void TForm1::EditPaste1Execute() { editor->paste(); }

void TForm1::EditCutCmdExecute() { editor->cut(); }

void TForm1::EditFontCmdExecute()
{
    // With no selection an empty format is passed, so the dialog shows the defaults: the document
    // font and the default colour.
    const QTextCharFormat current = editor->textCursor().hasSelection() ? currTextFormat() : QTextCharFormat();
    const Rtf::CharFormat f = Rtf::effectiveFormat(current, editor->document()->defaultFont(), defaultColor());
    QFont font(f.family);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strike);

    FontColorDialog FontDialog1(this);
    FontDialog1.setCurrentFont(font);
    FontDialog1.setColor(*f.color);
    if (Modal::exec(&FontDialog1) != QDialog::Accepted)
        return;
    const QFont chosen = FontDialog1.currentFont();
    TextChange change;
    change.family = chosen.family();
    // pointSizeF is -1 for a font sized in pixels. In that case the size is left unchanged.
    if (chosen.pointSizeF() > 0)
        change.pointSize = chosen.pointSizeF();
    change.bold = chosen.bold();
    change.italic = chosen.italic();
    change.underline = chosen.underline();
    change.strike = chosen.strikeOut();
    change.color = FontDialog1.color();
    // Every field is set, so the dialog's choice replaces each of these properties.
    changeCurrText(change);
}

void TForm1::Informacje1Click() { Modal::exec(Form2); }

// --- closing and placement --------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event)
{
    // close becomes true only when askSave lets the close go on and the user then confirms
    // quitting.
    bool close = false;
    runGuarded([&] {
        if (!askSave())
            return;
        close = Prompt::instance().yesNo(this, QStringLiteral("Koniec:"), S("Zakończyć pracę programu?"));
    });
    if (!close) {
        event->ignore();
        return;
    }
    // Placement is stored only when the window really closes.
    runGuarded([this] { storePlacement(); });
    event->accept();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Restored only on the first show. Later shows, for example after minimising, keep the current
    // placement.
    if (!m_placementRestored) {
        m_placementRestored = true;
        runGuarded([this] { restorePlacement(); });
    }
}

void TForm1::restorePlacement()
{
    const RegistryStore store(m_options.programName, m_options.registryPath);
    const QString key = QStringLiteral("Software\\") + m_options.programName;
    // Values are stored as base64 text. A missing value decodes to empty bytes and is skipped,
    // which keeps the 544×375 size set in the constructor.
    const QByteArray geometry = QByteArray::fromBase64(store.readString(key, QStringLiteral("geometry")).toLatin1());
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray layout = QByteArray::fromBase64(store.readString(key, QStringLiteral("layout")).toLatin1());
    if (!layout.isEmpty())
        restoreState(layout, kLayoutVersion);
}

void TForm1::storePlacement()
{
    RegistryStore store(m_options.programName, m_options.registryPath);
    const QString key = QStringLiteral("Software\\") + m_options.programName;
    store.writeString(key, QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    store.writeString(key, QStringLiteral("layout"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
    QString error;
    // A flush failure is thrown with the store's path.
    if (!store.flush(&error))
        throw std::runtime_error(
            QStringLiteral("Nie można zapisać ustawień %1: %2").arg(store.path(), error).toStdString());
}
