/*
 * A main window for editing an animated GIF: a command toolbar, a strip of thumbnail cells over
 * the frames, and tabs for options, whole-animation values and the current frame's values. Every
 * user action goes through command(). It ignores SilentAbort, shows DepthNotImplemented as an
 * information box, and puts other exceptions in the status line and an error box. The GifImage
 * model reports back through OnChange and OnProgress. animationChanged then refreshes the scroll
 * bar, strip, tabs and controls, and updateControls writes model values into widgets under
 * m_updating so their handlers do not write them back. m_working keeps commands out during long
 * work, and m_busy with m_escPressed lets Escape abort an open.
 */
#include "gifweave/animatorwindow.h"

#include "gifweave/aboutdialog.h"
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/pictureloader.h"
#include "gifweave/palettepicker.h"
#include "gifweave/previewwindow.h"
#include "gifweave/programtitle.h"
#include "gifweave/thumbnailcell.h"
#include "gifweave/thumbnaillayout.h"
#include "gifweave/toolbarcustomiser.h"
#include "gifweave/toolbarglyphs.h"
#include "platform/core/busy.h"
#include "platform/core/codec.h"
#include "platform/core/registrystore.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Every stored setting and the window placement are read and written under this one key.
const QString kStoreKey = QStringLiteral("Software\\gifweave");
const QString kReady = QStringLiteral("Gotowy ...");
// Passed to both saveState and restoreState. Qt rejects a stored layout saved with a different
// version, leaving the default layout.
constexpr int kLayoutVersion = 1;

// The hourglass for the length of a command.
class WaitCursor {
public:
    // The override cursor is restored by the destructor, so it is removed even when a command
    // leaves by an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Sets a flag for the life of a scope.
class FlagScope {
public:
    // The previous value is restored rather than cleared, so a nested scope on the same flag does
    // not end the outer one early.
    explicit FlagScope(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Each stored comment line is decoded through Codec::decode1250, and the lines are joined with
// '\n' for the text editors.
QString linesToText(const QByteArrayList& lines)
{
    QStringList text;
    for (const QByteArray& line : lines)
        text << Codec::decode1250(line);
    return text.join(QLatin1Char('\n'));
}

// Empty text gives no lines at all rather than one empty line, so clearing an editor removes the
// comment; "a\nb" gives two lines, each encoded back through Codec::encode1250.
QByteArrayList textToLines(const QString& text)
{
    QByteArrayList lines;
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << Codec::encode1250(line);
    return lines;
}

QLineEdit* readOnlyValue(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

QSpinBox* spin(const char* name, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    return box;
}

} // namespace

// When the settings carry no options object, the application-wide GifOptions is used and shared;
// the model is built on the same options.
AnimatorWindow::AnimatorWindow(const AnimatorSettings& settings, QWidget* parent)
    : QMainWindow(parent)
    , m_options(settings.options ? settings.options : &GifOptions::application())
    , m_store(std::make_unique<RegistryStore>(QStringLiteral("gifweave"), settings.registryPath))
    , m_animation(std::make_unique<GifImage>(*m_options))
    , m_credits(std::make_unique<CreditsBox>())
{
    setObjectName(QStringLiteral("animatorform"));
    // Said now: the settings then read as defaults, and only the close would tell.
    if (!m_store->readError().isEmpty())
        ErrorBox::show(m_store->readError());
    setWindowIcon(ToolbarGlyphs::programIcon());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // The toolbar is built first; its buttons exist before the options tab does, which
    // flatButtonsClicked checks for.
    buildSpeedBar();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildFrameStrip());

    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_optionsTab = buildOptionsTab();
    m_animationTab = buildAnimationTab();
    m_imageTab = buildImageTab();
    m_pages->addTab(m_optionsTab, QStringLiteral("Opcje:"));
    m_pages->addTab(m_animationTab, QStringLiteral("Animacja"));
    m_pages->addTab(m_imageTab, QStringLiteral("Obrazek"));

    auto* info = new QToolButton(central);
    info->setObjectName(QStringLiteral("SpeedButton1"));
    info->setText(QStringLiteral("Informacje"));
    info->setAutoRaise(true);
    // Even this button goes through command(), so any exception from showing the box is reported
    // like the others.
    connect(info, &QToolButton::clicked, this, [this] { command([this] { showCredits(); }); });
    auto* quit = new QToolButton(central);
    quit->setObjectName(QStringLiteral("SpeedButton3"));
    quit->setText(QStringLiteral("Koniec"));
    quit->setAutoRaise(true);
    // Through the normal close, so unsaved work is asked about first.
    connect(quit, &QToolButton::clicked, this, &QWidget::close);
    auto* side = new QVBoxLayout;
    side->addWidget(info);
    side->addWidget(quit);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_pages, 1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    m_status = new QLabel(kReady, central);
    m_status->setObjectName(QStringLiteral("Status"));
    m_progress = new QProgressBar(central);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress, 1);
    layout->addLayout(bottom);
    setCentralWidget(central);
    // The toolbar's height is added so the area below it keeps the intended size.
    resize(535, 435 + m_speedBar->sizeHint().height());

    // The model callbacks are set only after every widget exists, because animationChanged and
    // imageProgress use them.
    m_animation->OnChange = [this] { animationChanged(); };
    m_animation->OnProgress = [this](int stage, int percent, const QString& message) {
        imageProgress(stage, percent, message);
    };
    // The paste button follows the clipboard, including changes made by other programs.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateButtons(); });

    // Stored settings are applied before the first caption, tab and button refresh, so these start
    // from the stored state.
    restoreStored();
    updateCaption();
    updateTabs();
    updateButtons();
    {
        // Blocked so setting the stored method does not run colorDepthChanged and write the same
        // value back. clamp keeps an out-of-range stored value valid: 7 with five entries selects
        // index 4.
        const QSignalBlocker blocker(m_colorDepth);
        m_colorDepth->setCurrentIndex(std::clamp(m_options->DefaultReductionMethod, 0, m_colorDepth->count() - 1));
    }
}

AnimatorWindow::~AnimatorWindow()
{
    // The model callbacks are cleared first, so nothing the model does during teardown reaches a
    // half-destroyed window.
    m_animation->OnChange = nullptr;
    m_animation->OnProgress = nullptr;
    runGuarded([this] { store(); });
}

// The hint is split at '|': "Wytnij|" gives tooltip "Wytnij" and an empty status tip; "Nowy" with
// no bar also gives tooltip "Nowy" and an empty status tip; an empty first part falls back to the
// caption. The object name is what applySpeedBar and the stored bar layout look actions up by, so
// it must be unique.
QAction* AnimatorWindow::addCommand(const char* name, const QString& caption, const QString& hint, int glyph,
                                    void (AnimatorWindow::*handler)())
{
    auto* action = new QAction(ToolbarGlyphs::icon(ToolbarGlyphs::Glyph(glyph)), caption, this);
    action->setObjectName(QLatin1String(name));
    // "caption|long text": the part before the bar is the tooltip.
    const QString shortHint = hint.section(QLatin1Char('|'), 0, 0);
    action->setToolTip(shortHint.isEmpty() ? caption : shortHint);
    action->setStatusTip(hint.section(QLatin1Char('|'), 1));
    connect(action, &QAction::triggered, this, [this, handler] { command([this, handler] { (this->*handler)(); }); });
    m_speedBarActions << action;
    return action;
}

void AnimatorWindow::buildSpeedBar()
{
    using G = ToolbarGlyphs::Glyph;
    m_speedBar = new QToolBar(QStringLiteral("SpeedBar"), this);
    m_speedBar->setObjectName(QStringLiteral("SpeedBar"));
    m_speedBar->setIconSize(QSize(16, 15));
    m_speedBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_speedBar->installEventFilter(this);
    addToolBar(Qt::TopToolBarArea, m_speedBar);

    m_newBtn = addCommand("NewBtn", QStringLiteral("New"), QStringLiteral("Nowy"), int(G::New), &AnimatorWindow::newAnimation);
    m_openBtn = addCommand("OpenBtn", QStringLiteral("Open"), QStringLiteral("Otwórz"), int(G::Open), &AnimatorWindow::openAnimation);
    m_saveBtn = addCommand("SaveBtn", QStringLiteral("Save"), QStringLiteral("Zapisz"), int(G::Save), &AnimatorWindow::save);
    m_saveAsBtn = addCommand("SaveAsBtn", QStringLiteral("SaveAs"), QStringLiteral("Zapisz jako"), int(G::SaveAs), &AnimatorWindow::saveAs);
    m_insertBtn = addCommand("InsertBtn", QStringLiteral("Insert"), QStringLiteral("Wstaw"), int(G::Insert), &AnimatorWindow::insertPictures);
    m_cutBtn = addCommand("CutBtn", QStringLiteral("Wytnij"), QStringLiteral("Wytnij|"), int(G::Cut), &AnimatorWindow::cut);
    m_copyBtn = addCommand("CopyBtn", QStringLiteral("Kopiuj"), QStringLiteral("Kopiuj|"), int(G::Copy), &AnimatorWindow::copy);
    m_pasteBtn = addCommand("PasteBtn", QStringLiteral("Wklej"), QStringLiteral("Wklej|"), int(G::Paste), &AnimatorWindow::paste);
    m_deleteBtn = addCommand("DeleteBtn", QStringLiteral("Usuń"), QStringLiteral("Usuń|"), int(G::Delete), &AnimatorWindow::deleteFrame);
    m_upBtn = addCommand("UpBtn", QStringLiteral("Przesuń wyżej"), QStringLiteral("Przesuń wyżej|"), int(G::Up), &AnimatorWindow::moveUp);
    m_downBtn = addCommand("DownBtn", QStringLiteral("Przesuń nizej"), QStringLiteral("Przesuń nizej|"), int(G::Down), &AnimatorWindow::moveDown);
    m_previewBtn = addCommand("PreviewBtn", QStringLiteral("Podgląd"), QStringLiteral("Podgląd|"), int(G::Preview), &AnimatorWindow::preview);
    m_grayscaleBtn = addCommand("GrayscaleBtn", QStringLiteral("Skala szarości"), QStringLiteral("Skala szarości|"), int(G::Grayscale), &AnimatorWindow::grayscale);
    m_aboutBtn = addCommand("AboutBtn", QStringLiteral("O programie ..."), QStringLiteral("O programie ...|"), int(G::About), &AnimatorWindow::about);
    // The sections of the bar, by the first button of each.
    m_newBtn->setProperty("section", QStringLiteral("Plik"));
    m_cutBtn->setProperty("section", QStringLiteral("Edycja"));
    m_upBtn->setProperty("section", QStringLiteral("Obrazek"));
    m_aboutBtn->setProperty("section", QStringLiteral("Pomoc"));
    for (QAction* a : {m_newBtn, m_openBtn, m_saveBtn, m_saveAsBtn, m_insertBtn})
        a->setProperty("section", QStringLiteral("Plik"));
    for (QAction* a : {m_cutBtn, m_copyBtn, m_pasteBtn, m_deleteBtn})
        a->setProperty("section", QStringLiteral("Edycja"));
    for (QAction* a : {m_upBtn, m_downBtn, m_previewBtn, m_grayscaleBtn})
        a->setProperty("section", QStringLiteral("Obrazek"));

    // By default every command except grayscale and about is on the bar.
    QStringList shown;
    for (QAction* a : m_speedBarActions)
        if (a != m_grayscaleBtn && a != m_aboutBtn)
            shown << a->objectName();
    applySpeedBar(shown);
}

// Names that match no command are skipped, so stale or edited stored lists only drop buttons.
// Shown New, Open, Cut gives New Open | Cut, because Cut opens a new section. Each button widget
// is named after its action plus "Button". The flat setting is reapplied because the button
// widgets are newly created.
void AnimatorWindow::applySpeedBar(const QStringList& shown)
{
    m_speedBar->clear();
    QString section;
    for (const QString& name : shown) {
        QAction* action = findChild<QAction*>(name);
        if (!action || !m_speedBarActions.contains(action))
            continue;
        const QString s = action->property("section").toString();
        if (!section.isEmpty() && s != section)
            m_speedBar->addSeparator();
        section = s;
        m_speedBar->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(m_speedBar->widgetForAction(action)))
            button->setObjectName(name + QStringLiteral("Button"));
    }
    flatButtonsClicked();
}

// The scroll bar spans every cell. Each cell takes two grid columns so that its caption and number
// sit side by side under it. Both labels start hidden until showFrame finds a frame for that cell.
QWidget* AnimatorWindow::buildFrameStrip()
{
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("FrameStrip"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(strip);
    m_imageScroll = new QScrollBar(Qt::Horizontal, strip);
    m_imageScroll->setObjectName(QStringLiteral("ImageScroll"));
    m_imageScroll->setPageStep(4);
    m_imageScroll->setRange(0, 0);
    m_imageScroll->setEnabled(false);
    // Scrolling selects the frame at the scroll value, not forced, so a value equal to the current
    // frame only refreshes the captions.
    connect(m_imageScroll, &QScrollBar::valueChanged, this, [this](int value) {
        command([this, value] { showFrame(value, false); });
    });
    layout->addWidget(m_imageScroll, 0, 0, 1, ThumbnailLayout::CellCount * 2);
    for (int i = 0; i < ThumbnailLayout::CellCount; ++i) {
        auto* panel = new QFrame(strip);
        panel->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumSize(110, 90);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(1, 1, 1, 1);
        m_cells[size_t(i)] = new ThumbnailCell(*this, i, panel);
        m_cells[size_t(i)]->setObjectName(QStringLiteral("PaintBox%1").arg(i + 1));
        inner->addWidget(m_cells[size_t(i)]);
        layout->addWidget(panel, 1, i * 2, 1, 2);
        m_cellCaptions[size_t(i)] = new QLabel(QStringLiteral("Klatka #"), strip);
        m_cellCaptions[size_t(i)]->setObjectName(QStringLiteral("Frame%1Lbl").arg(i + 1));
        m_cellNumbers[size_t(i)] = new QLabel(strip);
        m_cellNumbers[size_t(i)]->setObjectName(QStringLiteral("No%1").arg(i + 1));
        m_cellCaptions[size_t(i)]->hide();
        m_cellNumbers[size_t(i)]->hide();
        layout->addWidget(m_cellCaptions[size_t(i)], 2, i * 2, Qt::AlignRight);
        layout->addWidget(m_cellNumbers[size_t(i)], 2, i * 2 + 1, Qt::AlignLeft);
    }
    return strip;
}

QWidget* AnimatorWindow::buildOptionsTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("OptionsTab"));
    auto* layout = new QFormLayout(tab);
    m_thumbnailsBox = new QCheckBox(QStringLiteral("Pozycjonuj obrazki w kramkach"), tab);
    m_thumbnailsBox->setObjectName(QStringLiteral("ThumbnailsBox"));
    m_thumbnailsBox->setChecked(true);
    m_flatButtons = new QCheckBox(QStringLiteral("Płaski przyciski narzędziowe"), tab);
    m_flatButtons->setObjectName(QStringLiteral("FlatBtns"));
    m_flatButtons->setChecked(true);
    m_alwaysOnTop = new QCheckBox(QStringLiteral("Okno główne\nzawsze na wierzchu"), tab);
    m_alwaysOnTop->setObjectName(QStringLiteral("AlwaysOnTop"));
    m_colorDepth = new QComboBox(tab);
    m_colorDepth->setObjectName(QStringLiteral("ColorDepthCombo"));
    m_colorDepth->addItems({QStringLiteral("Frequency of use"), QStringLiteral("Quantizing"), QStringLiteral("Truncate 7x8x4"),
                            QStringLiteral("Truncate 6x6x6"), QStringLiteral("Tripel ")});
    layout->addRow(m_thumbnailsBox);
    layout->addRow(m_flatButtons);
    layout->addRow(m_alwaysOnTop);
    layout->addRow(QStringLiteral("Metoda głebokości:"), m_colorDepth);
    connect(m_thumbnailsBox, &QCheckBox::clicked, this, [this] { command([this] { thumbnailsBoxClicked(); }); });
    connect(m_flatButtons, &QCheckBox::clicked, this, [this] { command([this] { flatButtonsClicked(); }); });
    connect(m_alwaysOnTop, &QCheckBox::clicked, this, [this] { command([this] { alwaysOnTopClicked(); }); });
    // The chosen reduction method is written straight into the shared options used for later
    // loads.
    connect(m_colorDepth, &QComboBox::currentIndexChanged, this, [this] { command([this] { colorDepthChanged(); }); });
    return tab;
}

QWidget* AnimatorWindow::buildAnimationTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("AnimationTab"));
    auto* layout = new QGridLayout(tab);
    m_screenW = readOnlyValue("ScreenW", tab);
    m_screenH = readOnlyValue("ScreenH", tab);
    m_imageCount = readOnlyValue("ImageCount", tab);
    m_gifVersion = readOnlyValue("GIFVersion", tab);
    m_backColor = readOnlyValue("BackColor", tab);
    // The line edit is read-only; colours change only through this trailing action, which opens
    // the palette picker.
    m_backColorPick = m_backColor->addAction(ToolbarGlyphs::icon(ToolbarGlyphs::Glyph::Paste), QLineEdit::TrailingPosition);
    m_backColorPick->setObjectName(QStringLiteral("BackColorButton"));
    m_backColorPick->setToolTip(QStringLiteral("..."));
    connect(m_backColorPick, &QAction::triggered, this, [this] { command([this] { pickBackColor(); }); });
    m_loopBox = new QCheckBox(QStringLiteral("&Odtwarzaj w pętli"), tab);
    m_loopBox->setObjectName(QStringLiteral("LoopBox"));
    m_repeatForever = new QCheckBox(QStringLiteral("Powtarzaj ciągle"), tab);
    m_repeatForever->setObjectName(QStringLiteral("RepeatForever"));
    // Enabled only while looping is on; loopChanged keeps this chain of enabled states in step.
    m_repeatForever->setEnabled(false);
    m_repeatLabel = new QLabel(QStringLiteral("Liczba powtórzeń: "), tab);
    m_repeatLabel->setObjectName(QStringLiteral("RepeatCntLabel"));
    m_repeatCount = spin("RepeatCnt", 30000, tab);
    m_repeatLabel->setBuddy(m_repeatCount);
    m_trailingComment = new QPlainTextEdit(tab);
    m_trailingComment->setObjectName(QStringLiteral("TrailingComment"));
    auto* commentLabel = new QLabel(QStringLiteral("&Komentarz  "), tab);
    commentLabel->setBuddy(m_trailingComment);

    int row = 0;
    layout->addWidget(new QLabel(QStringLiteral("Szerokość animacji: "), tab), row, 0);
    layout->addWidget(m_screenW, row++, 1);
    layout->addWidget(new QLabel(QStringLiteral("Wysokość animacji:"), tab), row, 0);
    layout->addWidget(m_screenH, row++, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ilość obrazków:"), tab), row, 0);
    layout->addWidget(m_imageCount, row++, 1);
    layout->addWidget(new QLabel(QStringLiteral("Wersja GIF'a:"), tab), row, 0);
    layout->addWidget(m_gifVersion, row++, 1);
    layout->addWidget(new QLabel(QStringLiteral("Tło animacji: "), tab), row, 0);
    layout->addWidget(m_backColor, row++, 1);
    layout->addWidget(m_loopBox, 0, 2, 1, 2);
    layout->addWidget(m_repeatForever, 1, 2, 1, 2);
    layout->addWidget(m_repeatLabel, 2, 2);
    layout->addWidget(m_repeatCount, 2, 3);
    layout->addWidget(commentLabel, 3, 2, 1, 2);
    layout->addWidget(m_trailingComment, 4, 2, 2, 2);

    // The three loop controls share one handler, which is told which control changed.
    connect(m_loopBox, &QCheckBox::toggled, this, [this] { command([this] { loopChanged(m_loopBox); }); });
    connect(m_repeatForever, &QCheckBox::toggled, this, [this] { command([this] { loopChanged(m_repeatForever); }); });
    connect(m_repeatCount, &QSpinBox::valueChanged, this, [this] { command([this] { loopChanged(m_repeatCount); }); });
    connect(m_trailingComment, &QPlainTextEdit::textChanged, this, [this] {
        command([this] { commentChanged(m_trailingComment); });
    });
    return tab;
}

QWidget* AnimatorWindow::buildImageTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("ImageTab"));
    auto* layout = new QGridLayout(tab);
    m_frameW = readOnlyValue("FrameW", tab);
    m_frameH = readOnlyValue("FrameH", tab);
    m_imageLeft = spin("ImageLeft", 32767, tab);
    m_imageTop = spin("ImageTop", 32767, tab);
    m_delayTime = spin("DelayTime", 32767, tab);
    m_disposal = new QComboBox(tab);
    m_disposal->setObjectName(QStringLiteral("DisposalCombo"));
    m_disposal->addItems({QStringLiteral("NIezdefiniowana"), QStringLiteral("Pozostaw"), QStringLiteral("Przywróc tło"),
                          QStringLiteral("Przywróc poprzedni obrazek")});
    m_transBox = new QCheckBox(QStringLiteral("Przezroczystość:"), tab);
    m_transBox->setObjectName(QStringLiteral("TransBox"));
    m_transColorLabel = new QLabel(QStringLiteral("Kolor przezroczysty:  "), tab);
    m_transColorLabel->setObjectName(QStringLiteral("TransColorLabel"));
    m_transColor = readOnlyValue("TransColor", tab);
    m_transColorPick = m_transColor->addAction(ToolbarGlyphs::icon(ToolbarGlyphs::Glyph::Paste), QLineEdit::TrailingPosition);
    m_transColorPick->setObjectName(QStringLiteral("TransColorButton"));
    m_transColorPick->setToolTip(QStringLiteral("..."));
    m_transColorLabel->setEnabled(false);
    m_transColor->setEnabled(false);
    m_frameComment = new QPlainTextEdit(tab);
    m_frameComment->setObjectName(QStringLiteral("FrameComment"));

    int row = 0;
    const auto add = [&](const QString& label, QWidget* w) {
        layout->addWidget(new QLabel(label, tab), row, 0);
        layout->addWidget(w, row++, 1);
    };
    add(QStringLiteral("Szerokość obrazka:"), m_frameW);
    add(QStringLiteral("Wysokość obrazka:"), m_frameH);
    add(QStringLiteral("Pozycja X:"), m_imageLeft);
    add(QStringLiteral("Pozycja Y:"), m_imageTop);
    // The spin box holds hundredths of a second; delayChanged stores ten times the value as
    // milliseconds.
    add(QStringLiteral("Opóźnienie (1/100 s):  "), m_delayTime);
    layout->addWidget(new QLabel(QStringLiteral("Metoda usuwania obrazka:  "), tab), 0, 2);
    layout->addWidget(m_disposal, 0, 3);
    layout->addWidget(m_transBox, 1, 2, 1, 2);
    layout->addWidget(m_transColorLabel, 2, 2);
    layout->addWidget(m_transColor, 2, 3);
    layout->addWidget(new QLabel(QStringLiteral("Komentarz do obrazka:  "), tab), 3, 2, 1, 2);
    layout->addWidget(m_frameComment, 4, 2, 2, 2);

    connect(m_imageLeft, &QSpinBox::valueChanged, this, [this] { command([this] { topLeftChanged(); }); });
    connect(m_imageTop, &QSpinBox::valueChanged, this, [this] { command([this] { topLeftChanged(); }); });
    connect(m_delayTime, &QSpinBox::valueChanged, this, [this] { command([this] { delayChanged(); }); });
    connect(m_disposal, &QComboBox::currentIndexChanged, this, [this] { command([this] { disposalChanged(); }); });
    connect(m_transBox, &QCheckBox::clicked, this, [this] { command([this] { transBoxClicked(); }); });
    connect(m_transColorPick, &QAction::triggered, this, [this] { command([this] { pickTransColor(); }); });
    connect(m_frameComment, &QPlainTextEdit::textChanged, this, [this] { command([this] { commentChanged(m_frameComment); }); });
    return tab;
}

// SilentAbort, used for cancellations, is caught first and dropped. DepthNotImplemented is shown
// as information, not an error. Any other std::exception goes to both the status line and an error
// box. Exceptions not derived from std::exception are not caught here.
void AnimatorWindow::command(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const SilentAbort&) {
    } catch (const DepthNotImplemented& e) {
        Prompt::instance().info(this, QString::fromUtf8(kGifweaveTitle), QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        m_status->setText(QString::fromUtf8(e.what()));
        ErrorBox::show(QString::fromUtf8(e.what()));
    }
}

std::function<void()>& AnimatorWindow::beep() { return PalettePicker::beep(); }

int AnimatorWindow::selectedFrame() const { return m_animation->CurrentIndex(); }

// Null when nothing is selected (index -1) or the index is past the last frame, so callers need no
// separate range check.
GifFrame* AnimatorWindow::currentFrame() const
{
    const int i = m_animation->CurrentIndex();
    return i >= 0 && i < m_animation->FrameCount() ? m_animation->FrameAt(i) : nullptr;
}

// No unsaved changes, or the answer No, lets the calling command go on. Cancel, or a save that
// leaves the work still modified, throws SilentAbort so the calling command stops without a
// message.
void AnimatorWindow::askSave()
{
    if (!m_modified)
        return;
    const Prompt::Button answer = Prompt::instance().yesNoCancel(this, QString::fromUtf8(kGifweaveTitle),
                                                                 QStringLiteral("Zapisać zmiany w bieżacej animacji ?"),
                                                                 Prompt::Icon::Warning);
    if (answer == QMessageBox::Cancel)
        throw SilentAbort();
    if (answer == QMessageBox::Yes) {
        save();
        // A save dialog cancelled leaves the work unsaved: the command stops.
        if (m_modified)
            throw SilentAbort();
    }
}

void AnimatorWindow::updateCaption()
{
    const QString name = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).fileName();
    setWindowTitle(name.isEmpty() ? QString::fromUtf8(kGifweaveTitle) : QString::fromUtf8(kGifweaveTitle) + QStringLiteral(" - ") + name);
}

// askSave may throw and stop the command before anything is cleared.
void AnimatorWindow::newAnimation()
{
    if (m_working)
        return;
    askSave();
    if (m_animation->FrameCount() > 0)
        m_animation->Clear();
    m_fileName.clear();
    updateCaption();
    m_status->setText(kReady);
    m_modified = false;
    updateButtons();
}

void AnimatorWindow::openAnimation()
{
    if (m_working)
        return;
    askSave();
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Otwórz");
    q.folder = m_openFolder;
    q.filter = PictureLoader::gifFilter();
    q.defaultSuffix = QStringLiteral("gif");
    const auto answer = Prompt::instance().openFiles(this, q, false);
    if (!answer || answer->path().isEmpty())
        return;
    const QString path = answer->path();

    // The failure is kept and rethrown only after the busy scope ends, so the cursor, the Busy
    // guard and m_working are restored and the window refreshed before command() reports the
    // error.
    std::exception_ptr failure;
    {
        Busy busy({}, {Qt::Key_Escape});
        // Escape is recorded only while loading is under way; imageProgress checks the flag and
        // aborts the load.
        connect(&busy, &Busy::cancelKey, this, [this] {
            if (m_busy)
                m_escPressed = true;
        });
        WaitCursor wait;
        FlagScope working(m_working);
        m_busy = true;
        m_openFolder = QFileInfo(path).absolutePath();
        m_status->setText(QStringLiteral("Wciśnij <ESC> żeby przerwać"));
        Busy::pump();
        try {
            m_animation->LoadFromFile(path);
            m_animation->DecodeEveryFrame();
            m_fileName = path;
        } catch (const SilentAbort&) {
            m_animation->Clear();
            m_fileName.clear();
        } catch (...) {
            m_animation->Clear();
            m_fileName.clear();
            failure = std::current_exception();
        }
        m_busy = false;
        m_escPressed = false;
    }
    // A file loaded with corruption counts as modified, so leaving it asks to save; a cleared or
    // clean animation counts as unmodified.
    m_modified = m_animation->HasCorruption();
    if (!failure)
        m_status->setText(kReady);
    // Reset so showFrame places the strip from the start again for the new animation.
    m_firstThumb = -1;
    animationChanged();
    updateCaption();
    updateButtons();
    if (failure)
        std::rethrow_exception(failure);
}

// The error text also goes to the status line before the exception goes on to command(), which
// shows it again in a box.
void AnimatorWindow::saveTo(const QString& path)
{
    try {
        m_animation->SaveToFile(path);
    } catch (const std::exception& e) {
        m_status->setText(QString::fromStdString(e.what()));
        throw;
    }
}

void AnimatorWindow::save()
{
    if (m_working)
        return;
    // Without a file name, Save behaves as Save As.
    if (m_fileName.isEmpty()) {
        saveAs();
        return;
    }
    struct Ready {
        QLabel* status;
        // A failed save leaves its message in the status line instead.
        ~Ready()
        {
            if (!std::uncaught_exceptions())
                status->setText(kReady);
        }
    } ready {m_status};
    Busy busy({}, {});
    WaitCursor wait;
    FlagScope working(m_working);
    // m_modified is cleared only if saveTo returns; a thrown save leaves the work marked unsaved,
    // which askSave relies on.
    saveTo(m_fileName);
    m_modified = false;
}

void AnimatorWindow::saveAs()
{
    // Nothing to save in an empty animation, so no dialog is shown.
    if (m_working || m_animation->IsEmpty())
        return;
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz jako");
    q.folder = m_fileName.isEmpty() ? m_saveFolder : QFileInfo(m_fileName).absolutePath();
    q.fileName = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).fileName();
    q.filter = PictureLoader::gifFilter();
    q.defaultSuffix = QStringLiteral("gif");
    const auto answer = Prompt::instance().saveFile(this, q);
    if (!answer || answer->path().isEmpty())
        return;
    QString path = answer->path();
    // A name with no suffix gets ".gif": "anim" becomes "anim.gif"; "anim.png" is kept as given.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".gif");
    struct Ready {
        QLabel* status;
        ~Ready()
        {
            if (!std::uncaught_exceptions())
                status->setText(kReady);
        }
    } ready {m_status};
    {
        Busy busy({}, {});
        WaitCursor wait;
        FlagScope working(m_working);
        m_saveFolder = QFileInfo(path).absolutePath();
        saveTo(path);
    }
    // File name and caption change only after a successful save; a failed save keeps the old name.
    m_modified = false;
    m_fileName = path;
    updateCaption();
    updateButtons();
}

namespace {

// For suffixes gif and png this gives "Wszystkie obrazki (*.gif *.png);;" then the GIF filter,
// then "PNG (*.png)". gif is left out of the per-type list because gifFilter already covers it.
QString allPicturesFilter()
{
    QStringList patterns;
    QStringList filters;
    for (const QString& suffix : PictureLoader::suffixes()) {
        patterns << QStringLiteral("*.") + suffix;
        if (suffix != QLatin1String("gif"))
            filters << suffix.toUpper() + QStringLiteral(" (*.") + suffix + QLatin1Char(')');
    }
    return QStringLiteral("Wszystkie obrazki (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(");;")
        + PictureLoader::gifFilter() + QStringLiteral(";;") + filters.join(QStringLiteral(";;"));
}

} // namespace

// animationChanged runs before encoding so the strip and counts show the new frame first. The
// frames are encoded under a wait cursor, then the thumbnails and controls are refreshed again.
void AnimatorWindow::addPicture(const std::function<void()>& add)
{
    add();
    m_modified = true;
    animationChanged();
    WaitCursor wait;
    m_animation->EncodeFrames();
    repaintThumbs();
    updateControls();
}

void AnimatorWindow::insertPictures()
{
    if (m_working)
        return;
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Wstaw");
    q.folder = m_openFolder;
    q.filter = allPicturesFilter();
    const auto answer = Prompt::instance().openFiles(this, q, true);
    if (!answer)
        return;
    struct Ready {
        QLabel* status;
        // Restored on every exit, including failure, unlike the save commands.
        ~Ready() { status->setText(kReady); }
    } ready {m_status};
    Busy busy({}, {});
    WaitCursor wait;
    FlagScope working(m_working);
    Busy::pump();
    // Files are added one at a time in the order chosen. An empty result is skipped without a
    // message, and the open folder follows the last file read.
    for (const QString& path : answer->paths) {
        m_openFolder = QFileInfo(path).absolutePath();
        const PictureLoader::Picture picture = PictureLoader::load(
            path, *m_options, [this](int stage, int percent, const QString& message) { imageProgress(stage, percent, message); });
        if (!picture.isEmpty()) {
            if (picture.gif)
                addPicture([&] { m_animation->AddGraphic(*picture.gif); });
            else
                addPicture([&] { m_animation->AddGraphic(picture.image); });
        }
        m_status->setText(kReady);
    }
}

// Copy runs first, so the clipboard holds the frame before it is removed.
void AnimatorWindow::cut()
{
    if (!currentFrame())
        return;
    copy();
    deleteFrame();
}

void AnimatorWindow::copy()
{
    GifFrame* frame = currentFrame();
    if (!frame || m_animation->IsEmpty())
        return;
    // The frame is copied into a one-frame animation so the clipboard gets a complete image. The
    // clipboard takes ownership of the released mime data.
    GifImage single(*m_options);
    single.Assign(*frame);
    auto mime = std::make_unique<QMimeData>();
    single.SaveToMimeData(*mime);
    QGuiApplication::clipboard()->setMimeData(mime.release());
    updateButtons();
}

bool AnimatorWindow::canPaste() const { return GifImage::CanPaste(QGuiApplication::clipboard()->mimeData()); }

void AnimatorWindow::paste()
{
    if (m_working || !canPaste())
        return;
    struct Ready {
        QLabel* status;
        ~Ready() { status->setText(kReady); }
    } ready {m_status};
    Busy busy({}, {});
    FlagScope working(m_working);
    GifImage picture(*m_options);
    // A clipboard that can be pasted but yields an empty image adds nothing and does not mark the
    // work modified.
    picture.LoadFromMimeData(*QGuiApplication::clipboard()->mimeData());
    if (!picture.IsEmpty())
        addPicture([&] { m_animation->AddGraphic(picture); });
}

void AnimatorWindow::deleteFrame()
{
    if (m_working || !currentFrame())
        return;
    // Only the buttons are refreshed here; the strip and controls follow from the model's change
    // notification.
    m_animation->RemoveFrame(m_animation->CurrentIndex());
    m_modified = true;
    updateButtons();
}

void AnimatorWindow::moveUp()
{
    const int i = m_animation->CurrentIndex();
    // The first frame (i == 0) cannot move up, and -1 means nothing is selected.
    if (m_working || i <= 0 || i >= m_animation->FrameCount())
        return;
    m_animation->MoveFrame(i, i - 1);
    m_modified = true;
    updateButtons();
}

void AnimatorWindow::moveDown()
{
    const int i = m_animation->CurrentIndex();
    // The last frame (i == count - 1) cannot move down.
    if (m_working || i < 0 || i >= m_animation->FrameCount() - 1)
        return;
    m_animation->MoveFrame(i, i + 1);
    m_modified = true;
    updateButtons();
}

void AnimatorWindow::preview()
{
    if (m_working)
        return;
    PreviewWindow::showPreview(*m_animation, this);
}

void AnimatorWindow::grayscale()
{
    if (m_working || m_animation->FrameCount() == 0)
        return;
    Busy busy({}, {});
    FlagScope working(m_working);
    WaitCursor wait;
    // Converts every frame; the whole animation counts as modified.
    m_animation->ToGrayscale(true);
    m_modified = true;
    updateControls();
    updateButtons();
}

void AnimatorWindow::about()
{
    AboutDialog::showAbout(QStringLiteral("Zededeze VOZ"), QString::fromUtf8(kGifweaveAuthor), 1, 1, 2001, this);
}

void AnimatorWindow::showCredits()
{
    m_credits->show();
    m_credits->raise();
}

void AnimatorWindow::customiseSpeedBar()
{
    QStringList shown;
    for (QAction* a : m_speedBar->actions())
        if (!a->isSeparator())
            shown << a->objectName();
    // Shown buttons first, in the bar's order, then the hidden ones.
    QList<QAction*> ordered;
    for (const QString& name : shown)
        ordered << findChild<QAction*>(name);
    for (QAction* a : m_speedBarActions)
        if (!ordered.contains(a))
            ordered << a;
    ToolbarCustomiser customiser(ordered, shown, this);
    // The new bar is applied only on OK; Cancel keeps the bar unchanged.
    if (Modal::exec(&customiser) == QDialog::Accepted)
        applySpeedBar(customiser.shown());
}

void AnimatorWindow::pickBackColor()
{
    // Ignored while loading or while controls are being filled, so programmatic triggers change
    // nothing.
    if (m_busy || m_updating)
        return;
    const QRgb color = PalettePicker::pick(m_animation->Palette(), m_animation->BackColor(), this);
    // Picking the same colour leaves the work unmodified.
    if (color != m_animation->BackColor()) {
        m_animation->SetBackColor(color);
        m_modified = true;
    }
}

void AnimatorWindow::pickTransColor()
{
    if (m_busy || m_updating)
        return;
    GifFrame* frame = currentFrame();
    if (!frame) {
        // beep() returns PalettePicker's beep function, which is then called.
        beep()();
        return;
    }
    const QRgb color = PalettePicker::pick(m_animation->Palette(), frame->TransColor(), this);
    if (color != frame->TransColor()) {
        frame->SetTransColor(color);
        m_modified = true;
    }
}

void AnimatorWindow::showFrame(int index, bool forced)
{
    const int count = m_animation->FrameCount();
    // Not forced and the same index: only the captions below are refreshed.
    if (forced || index != m_animation->CurrentIndex()) {
        // The index is clamped to -1..count-1: count 5 and index 9 give 4; count 0 gives -1,
        // deselecting.
        const int c = std::min(count - 1, std::max(index, -1));
        if (count > 0)
            m_firstThumb = ThumbnailLayout::firstShown(m_firstThumb, c, count);
        m_animation->SelectFrame(c);
        {
            // Blocked so moving the scroll bar does not call showFrame again through its
            // valueChanged handler.
            const QSignalBlocker blocker(m_imageScroll);
            m_imageScroll->setValue(std::max(0, c));
        }
        repaintThumbs();
    }
    for (int i = 0; i < ThumbnailLayout::CellCount; ++i) {
        const int frame = m_firstThumb + i;
        // Labels show only under cells that hold a frame. A cell past the end gets a number but
        // stays hidden.
        const bool exists = m_firstThumb >= 0 && frame < count;
        m_cellCaptions[size_t(i)]->setVisible(exists);
        m_cellNumbers[size_t(i)]->setVisible(exists);
        m_cellNumbers[size_t(i)]->setText(QString::number(frame + 1));
    }
}

void AnimatorWindow::repaintThumbs()
{
    for (ThumbnailCell* cell : m_cells)
        cell->update();
}

void AnimatorWindow::animationChanged()
{
    const int count = m_animation->FrameCount();
    {
        const QSignalBlocker blocker(m_imageScroll);
        // One frame gives range 0..0, which leaves scrolling disabled below.
        m_imageScroll->setRange(0, std::max(0, count - 1));
    }
    const bool scrolls = m_imageScroll->maximum() > m_imageScroll->minimum() && !m_animation->IsEmpty();
    // Focus leaves the scroll bar before it is disabled.
    if (!scrolls && m_imageScroll->hasFocus())
        m_pages->setFocus();
    m_imageScroll->setEnabled(scrolls);
    showFrame(std::max(0, m_animation->CurrentIndex()), true);
    updateTabs();
    // While a file opens, the controls and buttons are not refreshed on each change; openAnimation
    // refreshes them once at the end.
    if (m_busy)
        return;
    updateControls();
    updateButtons();
}

void AnimatorWindow::updateTabs()
{
    const bool frames = !m_animation->IsEmpty();
    for (QWidget* tab : {m_animationTab, m_imageTab}) {
        const int i = m_pages->indexOf(tab);
        m_pages->setTabVisible(i, frames);
        m_pages->setTabEnabled(i, frames);
    }
    // Without frames only the options tab stays usable, so it is made current.
    if (!frames)
        m_pages->setCurrentWidget(m_optionsTab);
}

void AnimatorWindow::updateButtons()
{
    const bool frame = currentFrame() != nullptr && !m_animation->IsEmpty();
    const int i = m_animation->CurrentIndex();
    // Save also needs a file name; without one only Save As is offered.
    m_saveBtn->setEnabled(frame && !m_fileName.isEmpty());
    for (QAction* a : {m_saveAsBtn, m_cutBtn, m_copyBtn, m_deleteBtn, m_previewBtn})
        a->setEnabled(frame);
    m_upBtn->setEnabled(frame && i > 0);
    m_downBtn->setEnabled(frame && i < m_animation->FrameCount() - 1);
    m_grayscaleBtn->setEnabled(!m_animation->IsEmpty());
    m_pasteBtn->setEnabled(canPaste());
}

void AnimatorWindow::showColor(QLineEdit* edit, unsigned color)
{
    QPalette palette = edit->palette();
    // No colour shows an empty field on the normal background; otherwise the field is tinted, for
    // example 0xFF8000 shows "#FF8000".
    if (color == clNone) {
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        edit->setText(QString());
    } else {
        palette.setColor(QPalette::Base, QColor::fromRgb(color));
        edit->setText(QColor::fromRgb(color).name().toUpper());
    }
    edit->setPalette(palette);
}

void AnimatorWindow::updateControls()
{
    // Under m_updating every change handler returns early, so filling the widgets does not write
    // back into the model or set m_modified.
    FlagScope updating(m_updating);
    const bool empty = m_animation->FrameCount() == 0;
    m_screenW->setText(QString::number(empty ? 0 : m_animation->ScreenW()));
    m_screenH->setText(QString::number(empty ? 0 : m_animation->ScreenH()));
    m_imageCount->setText(QString::number(m_animation->FrameCount()));
    showColor(m_backColor, m_animation->BackColor());
    m_loopBox->setChecked(m_animation->LoopEnabled());
    m_repeatForever->setChecked(m_animation->RepeatValue() == 0);
    m_repeatCount->setValue(m_animation->RepeatValue());
    const QString comment = linesToText(m_animation->CommentLines());
    // Set only when different, so the cursor stays put and textChanged does not fire for each
    // keystroke's own refresh.
    if (m_trailingComment->toPlainText() != comment)
        m_trailingComment->setPlainText(comment);
    // Version index 1 shows "87a" and 2 shows "89a"; any other index shows nothing.
    m_gifVersion->setText(m_animation->VersionIndex() == 1       ? QStringLiteral("87a")
                              : m_animation->VersionIndex() == 2 ? QStringLiteral("89a")
                                                                 : QString());
    GifFrame* frame = currentFrame();
    if (!frame) {
        m_frameComment->clear();
        m_frameW->clear();
        m_frameH->clear();
        return;
    }
    const QByteArrayList* lines = frame->FindCommentLines();
    const QString frameComment = lines ? linesToText(*lines) : QString();
    if (m_frameComment->toPlainText() != frameComment)
        m_frameComment->setPlainText(frameComment);
    m_frameW->setText(QString::number(frame->FrameWidth()));
    m_frameH->setText(QString::number(frame->FrameHeight()));
    m_imageLeft->setValue(frame->Origin().x());
    m_imageTop->setValue(frame->Origin().y());
    // Milliseconds to hundredths, rounded down: 125 ms shows 12.
    m_delayTime->setValue(int(frame->DelayMs() / 10));
    // A disposal value above 3 has no entry and is shown as the first one.
    m_disposal->setCurrentIndex(frame->Disposal() > 3 ? 0 : frame->Disposal());
    const bool transparent = frame->TransColor() != clNone;
    m_transBox->setChecked(transparent);
    m_transColor->setEnabled(transparent);
    m_transColorLabel->setEnabled(transparent);
    showColor(m_transColor, frame->TransColor());
}

void AnimatorWindow::loopChanged(QObject* sender)
{
    // The enabled chain runs even while filling, so it always follows the loop box.
    m_repeatForever->setEnabled(m_loopBox->isChecked());
    m_repeatLabel->setEnabled(m_repeatForever->isEnabled());
    m_repeatCount->setEnabled(m_repeatLabel->isEnabled());
    if (m_busy || m_updating)
        return;
    // When the count changed, "forever" follows whether the count is 0. Blocking stops the change
    // from re-entering this handler.
    if (sender != m_repeatForever) {
        const QSignalBlocker blocker(m_repeatForever);
        m_repeatForever->setChecked(m_repeatCount->value() == 0);
    }
    // Read every control before the model's change notification refills them.
    const bool loop = m_loopBox->isChecked();
    // A repeat of 0 means forever: "forever" checked stores 0 whatever the count says.
    const int repeat = m_repeatForever->isChecked() ? 0 : m_repeatCount->value();
    m_animation->SetRepeatTimes(uint16_t(repeat));
    m_animation->SetLoopFlag(loop);
    m_modified = true;
}

void AnimatorWindow::commentChanged(QPlainTextEdit* memo)
{
    if (m_busy || m_updating)
        return;
    // The text is converted back through Codec::encode1250; an empty editor stores no lines.
    const QByteArrayList lines = textToLines(memo->toPlainText());
    if (memo == m_frameComment) {
        GifFrame* frame = currentFrame();
        if (!frame)
            return;
        frame->AssignCommentLines(lines);
    } else {
        m_animation->AssignCommentLines(lines);
    }
    m_modified = true;
}

void AnimatorWindow::topLeftChanged()
{
    GifFrame* frame = currentFrame();
    if (m_busy || m_updating || !frame)
        return;
    frame->SetOrigin(QPoint(m_imageLeft->value(), m_imageTop->value()));
    m_modified = true;
}

void AnimatorWindow::delayChanged()
{
    GifFrame* frame = currentFrame();
    if (m_busy || m_updating || !frame)
        return;
    // The spin value is in hundredths of a second: 12 stores 120 ms.
    frame->SetDelayMs(uint32_t(m_delayTime->value()) * 10);
    m_modified = true;
}

void AnimatorWindow::disposalChanged()
{
    GifFrame* frame = currentFrame();
    // Index -1 means the combo box is empty; it is never stored.
    if (m_busy || m_updating || !frame || m_disposal->currentIndex() < 0)
        return;
    frame->SetDisposal(uint8_t(m_disposal->currentIndex()));
    m_modified = true;
}

void AnimatorWindow::transBoxClicked()
{
    GifFrame* frame = currentFrame();
    if (m_busy || m_updating || !frame)
        return;
    const bool on = m_transBox->isChecked();
    m_transColor->setEnabled(on);
    m_transColorLabel->setEnabled(on);
    // Turning transparency on changes nothing until a colour is picked; turning it off clears the
    // colour at once.
    if (!on) {
        frame->SetTransColor(clNone);
        m_modified = true;
    }
}

void AnimatorWindow::thumbnailsBoxClicked() { repaintThumbs(); }

void AnimatorWindow::flatButtonsClicked()
{
    // m_flatButtons is still null during construction, when applySpeedBar first calls this.
    if (!m_flatButtons)
        return; // the bar is laid out before the options tab exists
    for (QAction* a : m_speedBar->actions())
        if (auto* button = qobject_cast<QToolButton*>(m_speedBar->widgetForAction(a)))
            button->setAutoRaise(m_flatButtons->isChecked());
}

void AnimatorWindow::alwaysOnTopClicked()
{
    // Changing the flag re-creates the window; it keeps its place and size.
    const QByteArray geometry = saveGeometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_alwaysOnTop->isChecked());
    if (visible) {
        restoreGeometry(geometry);
        // Reshown without activation so toggling the option does not move focus.
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void AnimatorWindow::colorDepthChanged()
{
    if (m_colorDepth->currentIndex() >= 0)
        m_options->DefaultReductionMethod = m_colorDepth->currentIndex();
}

// progressed is emitted for every report. Stages 0 and 2 reset the bar; otherwise the bar moves
// only in steps of at least 10 points: after 0, 7 is ignored and 12 is shown.
void AnimatorWindow::imageProgress(int stage, int percent, const QString& message)
{
    emit progressed(stage, percent);
    if (stage == 0 || stage == 2) {
        m_lastProgress = 0;
        m_progress->setValue(0);
        // Events only inside long work, where Busy keeps other commands out.
        if (m_working)
            Busy::pump();
    } else if (percent >= m_lastProgress + 10) {
        m_progress->setValue(percent);
        m_lastProgress = percent;
    }
    if (!message.isEmpty())
        m_status->setText(message);
    // The Escape check comes after the message is shown. SilentAbort unwinds through the model's
    // loading call into openAnimation's catch.
    if (m_busy && m_escPressed) {
        m_escPressed = false;
        throw SilentAbort();
    }
}

bool AnimatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the bar opens the customiser and is consumed; while working the event goes
    // on as usual.
    if (watched == m_speedBar && event->type() == QEvent::MouseButtonDblClick && !m_working) {
        command([this] { customiseSpeedBar(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void AnimatorWindow::closeEvent(QCloseEvent* event)
{
    if (m_working) {
        event->ignore();
        return;
    }
    bool close = false;
    // A Cancel from askSave becomes SilentAbort inside command(), so close stays false and the
    // window stays open.
    command([&] {
        askSave();
        close = true;
    });
    if (!close) {
        event->ignore();
        return;
    }
    // The credits box has no parent, so it is closed explicitly here.
    m_credits->close();
    QMainWindow::closeEvent(event);
}

void AnimatorWindow::restoreStored()
{
    const auto readBool = [this](const QString& name, bool def) { return m_store->readBool(kStoreKey, name, def); };
    m_thumbnailsBox->setChecked(readBool(QStringLiteral("ThumbnailsBox.Checked"), true));
    m_flatButtons->setChecked(readBool(QStringLiteral("FlatBtns.Checked"), true));
    m_alwaysOnTop->setChecked(readBool(QStringLiteral("AlwaysOnTop.Checked"), false));
    // The flag is set before the first show, so no window re-creation is needed.
    if (m_alwaysOnTop->isChecked())
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_openFolder = m_store->readString(kStoreKey, QStringLiteral("OpenDialog.InitialDir"));
    m_saveFolder = m_store->readString(kStoreKey, QStringLiteral("SaveDialog.InitialDir"));
    // Only a stored list replaces the default bar; a stored empty string gives an empty bar,
    // because empty parts are skipped.
    if (m_store->valueExists(kStoreKey, QStringLiteral("SpeedBar.Items")))
        applySpeedBar(m_store->readString(kStoreKey, QStringLiteral("SpeedBar.Items"))
                          .split(QLatin1Char(','), Qt::SkipEmptyParts));
    flatButtonsClicked();
}

void AnimatorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Placement is restored on the first show only; later shows keep the current position.
    if (m_placementRestored)
        return;
    m_placementRestored = true;
    const QString geometry = m_store->readString(kStoreKey, QStringLiteral("geometry"));
    // No stored or unreadable geometry centres the window on its screen's available area.
    if (geometry.isEmpty() || !restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()))) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    const QString layout = m_store->readString(kStoreKey, QStringLiteral("layout"));
    if (!layout.isEmpty())
        restoreState(QByteArray::fromBase64(layout.toLatin1()), kLayoutVersion);
}

void AnimatorWindow::store()
{
    m_store->writeBool(kStoreKey, QStringLiteral("ThumbnailsBox.Checked"), m_thumbnailsBox->isChecked());
    m_store->writeBool(kStoreKey, QStringLiteral("FlatBtns.Checked"), m_flatButtons->isChecked());
    m_store->writeBool(kStoreKey, QStringLiteral("AlwaysOnTop.Checked"), m_alwaysOnTop->isChecked());
    m_store->writeString(kStoreKey, QStringLiteral("OpenDialog.InitialDir"), m_openFolder);
    m_store->writeString(kStoreKey, QStringLiteral("SaveDialog.InitialDir"), m_saveFolder);
    QStringList shown;
    for (QAction* a : m_speedBar->actions())
        if (!a->isSeparator())
            shown << a->objectName();
    m_store->writeString(kStoreKey, QStringLiteral("SpeedBar.Items"), shown.join(QLatin1Char(',')));
    // Placement is written only once it has been restored, so a window never shown does not
    // overwrite the stored geometry.
    if (m_placementRestored) {
        m_store->writeString(kStoreKey, QStringLiteral("geometry"), QString::fromLatin1(saveGeometry().toBase64()));
        m_store->writeString(kStoreKey, QStringLiteral("layout"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
    }
    QString error;
    // A failed write is shown here; the settings already written into the store are not retried.
    if (!m_store->flush(&error))
        ErrorBox::show(error);
}

// The cells of the frame strip.

ThumbnailCell::ThumbnailCell(AnimatorWindow& window, int tag, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_tag(tag)
{
}

// Empty when the cell is past the last frame or strip placement is unset. With positioning on, the
// frame is placed at its origin within the whole animation's area; otherwise the frame alone fills
// the cell.
QRect ThumbnailCell::frameRect() const
{
    GifImage& image = *m_window.m_animation;
    const int index = m_window.m_firstThumb + m_tag;
    if (m_window.m_firstThumb < 0 || index >= image.FrameCount())
        return {};
    GifFrame& frame = *image.FrameAt(index);
    // While a file opens, frames not decoded yet are left for later.
    if (m_window.m_working && !frame.HasBitmap())
        return {};
    const QSize size(frame.FrameWidth(), frame.FrameHeight());
    if (m_window.m_thumbnailsBox->isChecked())
        return ThumbnailLayout::drawRect(this->size(), QSize(image.ScreenW(), image.ScreenH()), frame.Origin(), size);
    return ThumbnailLayout::drawRect(this->size(), size, QPoint(0, 0), size);
}

void ThumbnailCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GifImage& image = *m_window.m_animation;
    const int index = m_window.m_firstThumb + m_tag;
    if (m_window.m_firstThumb < 0 || index >= image.FrameCount())
        return;
    // The current frame's cell gets a 3-pixel highlight border inset from the edge, drawn even
    // when the frame itself is not drawn.
    if (index == image.CurrentIndex()) {
        QPen pen(palette().color(QPalette::Highlight), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    const QRect target = frameRect();
    if (target.isEmpty())
        return;
    // A frame that cannot be decoded stays blank here; opening reports it.
    try {
        image.FrameAt(index)->DrawScaled(painter, target, false);
    } catch (const std::exception&) {
    }
}

void ThumbnailCell::mousePressEvent(QMouseEvent*)
{
    if (m_window.m_working)
        return;
    // Focus goes to the scroll bar so the keyboard can move through frames from here.
    m_window.m_imageScroll->setFocus();
    const int index = m_window.m_firstThumb + m_tag;
    // Forced, so clicking the selected frame still refreshes the strip.
    m_window.command([this, index] { m_window.showFrame(index, true); });
}
