/*
 * A fixed-size main window that collects the cleaner's options, runs the cleaner on one chosen
 * page, and then shows, saves or reports the result. A page comes in through takePage(), either
 * from the constructor's argument or from the Open button. clean() builds a CleanerJob from the
 * widgets and calls runCleaner() synchronously under Busy, and showOutcome() then fills the result
 * view or explains the failure. saveResult() and openReport() act on that result afterwards.
 * m_running, m_closed and m_shownOnce coordinate runs with closing and with the first show. The
 * text fields and the window position are kept in an INI file, read on the first show and written
 * on close.
 */
#include "sprucel/cleanupwindow.h"

#include "platform/core/busy.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/shell.h"
#include "sprucel/codeview.h"
#include "sprucel/creditsscroller.h"
#include "sprucel/htmlcolours.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>

namespace {
// Every value in the INI file sits in this one section. The keys below repeat the widgets' object
// names, for example "Edit971.Text".
const QString kSection = QStringLiteral("Form1");
const QString kIdle = QStringLiteral("Wolny ...");
const QString kWorking = QStringLiteral("Pracuje ...");
const QString kError = QStringLiteral("Błąd:");
const QString kTagsHint = QStringLiteral("Oddzielaj spcja (' ') albo przecinkiem");

QStringList credits()
{
    return {
        QStringLiteral("Tervion Sprucel 1.0"),
        QStringLiteral("nakładka na program czyszczący HTML"),
        QStringLiteral("autorzy: zespół Kestrune"),
        QStringLiteral("kontakt: przez stronę programu (WWW)"),
        QStringLiteral("program darmowy, do swobodnego"),
        QStringLiteral("używania i rozpowszechniania"),
    };
}

// Busy holds back every close while the cleaner runs; this filter, installed
// after it and so asked first, takes the window's close as a request to stop.
class CloseRequest : public QObject {
public:
    // Installed on the whole application, so it sees the close event whether it goes to the widget
    // or to its native window.
    explicit CloseRequest(QWidget* window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CloseRequest() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool asked() const { return m_asked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every other event, and the close events of other windows, pass on untouched.
        if (event->type() != QEvent::Close || (watched != m_window && watched != m_window->windowHandle()))
            return false;
        // Swallowing the close keeps the window open. asked() then turns true, and the run's
        // cancelled callback reads it to stop the cleaner.
        m_asked = true;
        event->ignore();
        return true;
    }

private:
    QWidget* m_window;
    bool m_asked = false;
};

// Restores the window's running state whatever way a run ends.
struct RunGuard {
    std::function<void()> done;
    // done must hold a function. Calling an empty std::function throws std::bad_function_call, and
    // here that would happen inside a destructor.
    ~RunGuard() { done(); }
};
} // namespace

CleanupWindow::CleanupWindow(Settings settings, QWidget* parent)
    : QMainWindow(parent)
    , m_settings(std::move(settings))
{
    // Empty settings get their defaults first. The argument is taken only after buildWindow(),
    // because takePage() works on the widgets that buildWindow() creates.
    if (m_settings.programDir.isEmpty())
        m_settings.programDir = ProgramDir::get();
    if (m_settings.iniPath.isEmpty())
        m_settings.iniPath = defaultIniPath();
    if (m_settings.reportFallbackDir.isEmpty())
        m_settings.reportFallbackDir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/sprucel");

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tervion Sprucel 1.0"));
    buildWindow();
    if (!m_settings.argument.isEmpty())
        takePage(m_settings.argument);
}

QString CleanupWindow::defaultIniPath()
{
    // The folder is not created here, only when the settings are stored.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/sprucel/sprucel.ini");
}

const QString& CleanupWindow::homePage()
{
    static const QString url = QStringLiteral("http://www.kestrune.example/sprucel/");
    return url;
}

void CleanupWindow::buildWindow()
{
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);

    auto* upper = new QHBoxLayout;
    m_optionsBox = new QGroupBox(QStringLiteral(" Opcje czyszczenia: "), central);
    m_optionsBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* optionsLayout = new QVBoxLayout(m_optionsBox);
    m_optionList = new QListWidget(m_optionsBox);
    m_optionList->setObjectName(QStringLiteral("CheckListBox1"));
    // One checkable row per option, in table order; cleanerSettings() reads row i back as option
    // i.
    for (const CleanerOption& option : cleanerOptions()) {
        auto* item = new QListWidgetItem(option.caption, m_optionList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(option.ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Wide enough for the longest caption plus 40 pixels, and tall enough for 16 rows. For
    // example, rows of 20 pixels give 328, so every option shows without scrolling.
    m_optionList->setMinimumSize(m_optionList->sizeHintForColumn(0) + 40, m_optionList->sizeHintForRow(0) * 16 + 8);
    optionsLayout->addWidget(m_optionList);
    upper->addWidget(m_optionsBox);

    const CleanerSettings defaults = CleanerSettings::defaults();
    auto* values = new QGridLayout;
    // Each value takes two grid rows, label above field, so value 3 uses rows 6 and 7. The buddy
    // lets the label's & shortcut move focus to the field.
    auto addValue = [&](int row, const QString& name, const QString& label, QWidget* field) {
        field->setObjectName(name);
        auto* l = new QLabel(label, central);
        l->setBuddy(field);
        values->addWidget(l, row * 2, 0);
        values->addWidget(field, row * 2 + 1, 0);
    };
    m_inlineTagsEdit = new QLineEdit(defaults.inlineTags, central);
    m_inlineTagsEdit->setToolTip(kTagsHint);
    addValue(0, QStringLiteral("Edit971"), QStringLiteral("&Tagi, pisane w 1 linii:"), m_inlineTagsEdit);
    m_blockTagsEdit = new QLineEdit(defaults.blockTags, central);
    m_blockTagsEdit->setToolTip(kTagsHint);
    addValue(1, QStringLiteral("Edit972"), QStringLiteral("Tagi od &nowego bloku:"), m_blockTagsEdit);
    m_altTextEdit = new QLineEdit(defaults.altText, central);
    m_altTextEdit->setToolTip(QStringLiteral("Tekst ALT dla obrazków, które nie mają zdefiniowanego tego atrybutu"));
    addValue(2, QStringLiteral("Edit973"), QStringLiteral("Tekst domyślny &ALT:"), m_altTextEdit);
    m_wrapEdit = new QSpinBox(central);
    // The full int range, so a stored wrap value is shown as it is rather than clipped.
    m_wrapEdit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_wrapEdit->setValue(defaults.wrap);
    addValue(3, QStringLiteral("SpinEdit1"), QStringLiteral("&Zawijaj wiersze po:"), m_wrapEdit);
    // Row 8, below the last field, takes the spare height and keeps the fields at the top.
    values->setRowStretch(8, 1);
    upper->addLayout(values);
    top->addLayout(upper);

    m_resultBox = new QGroupBox(QStringLiteral(" Wyniki: "), central);
    m_resultBox->setObjectName(QStringLiteral("GroupBox2"));
    auto* resultLayout = new QVBoxLayout(m_resultBox);
    m_resultView = new CodeView(m_resultBox);
    m_resultView->setObjectName(QStringLiteral("SynEdit1"));
    // With the options above it the window still fits a screen of 768 lines.
    m_resultView->setMinimumSize(640, 240);
    new HtmlColours(m_resultView->document());
    resultLayout->addWidget(m_resultView);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->addStretch();
    m_reportButton = new QPushButton(QStringLiteral("&Raport"), m_resultBox);
    m_reportButton->setObjectName(QStringLiteral("Button1"));
    m_saveButton = new QPushButton(QStringLiteral("&Zapisz ..."), m_resultBox);
    m_saveButton->setObjectName(QStringLiteral("Button2"));
    m_saveButton->setDefault(true);
    resultButtons->addWidget(m_reportButton);
    resultButtons->addWidget(m_saveButton);
    resultLayout->addLayout(resultButtons);
    // Hidden until a run produces a cleaned result; takePage() and clean() hide it again.
    m_resultBox->hide();
    top->addWidget(m_resultBox);

    auto* bottom = new QHBoxLayout;
    auto speedButton = [&](const QString& name, const QString& text) {
        auto* b = new QToolButton(central);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bottom->addWidget(b);
        return b;
    };
    m_openButton = speedButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Otwórz"));
    m_cleanButton = speedButton(QStringLiteral("SpeedButton2"), QStringLiteral("&Sprzątaj"));
    // Disabled until takePage() gives it a page to work on.
    m_cleanButton->setEnabled(false);
    m_homePageButton = speedButton(QStringLiteral("SpeedButton3"), QStringLiteral("&WWW"));
    m_credits = new CreditsScroller(credits(), m_settings.creditsStepMs, central);
    m_credits->setObjectName(QStringLiteral("SecretPanel1"));
    bottom->addWidget(m_credits, 1);
    m_versionLabel = new QLabel(QStringLiteral("Sprucel wersja 1.0\nczłonek programu Kestrune 3"), central);
    m_versionLabel->setObjectName(QStringLiteral("Label5"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(m_versionLabel);
    top->addLayout(bottom);

    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    setStatus(kIdle);
    // A fixed-size window that follows its content (the result box comes and goes).
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connectGuarded(m_openButton, &QToolButton::clicked, this, [this](bool) { openPage(); });
    connectGuarded(m_cleanButton, &QToolButton::clicked, this, [this](bool) { clean(); });
    connectGuarded(m_homePageButton, &QToolButton::clicked, this, [this](bool) { openHomePage(); });
    connectGuarded(m_reportButton, &QPushButton::clicked, this, [this](bool) { openReport(); });
    connectGuarded(m_saveButton, &QPushButton::clicked, this, [this](bool) { saveResult(); });
}

QString CleanupWindow::fileFilter() const
{
    // HTML is the first filter and XML the second. cleanedSavePath() relies on this order to
    // choose the extension it adds.
    return QStringLiteral("Dokumenty HTML (*.html *.htm *.php *.php4 *.php3);;Dokumenty XML (*.xml);;"
                          "Wszystkie pliki (*.*)");
}

// Shown with no timeout, so the message stays until the next setStatus().
void CleanupWindow::setStatus(const QString& text) { statusBar()->showMessage(text); }

CleanerSettings CleanupWindow::cleanerSettings() const
{
    // Assumes row i of the option list is option i of cleanerOptions(), as buildWindow() adds
    // them.
    CleanerSettings s;
    for (int i = 0; i < kCleanerOptionCount; ++i)
        s.ticked[i] = m_optionList->item(i)->checkState() == Qt::Checked;
    s.inlineTags = m_inlineTagsEdit->text();
    s.blockTags = m_blockTagsEdit->text();
    s.altText = m_altTextEdit->text();
    s.wrap = m_wrapEdit->value();
    return s;
}

QString CleanupWindow::cleanerProgram() const
{
    // An explicit cleaner path wins; otherwise the program's own folder supplies the default.
    if (!m_settings.cleaner.isEmpty())
        return m_settings.cleaner;
    return QDir(m_settings.programDir).filePath(QStringLiteral("scour.open"));
}

QString CleanupWindow::reportPath() const
{
    // The program folder may be a read-only installation; the report then
    // goes to a folder of the user's.
    const QFileInfo dir(m_settings.programDir);
    // Chosen anew at each call. runCleaner() (through job.reportPath) and the report buttons all
    // get their path from here.
    const QString folder = dir.isDir() && dir.isWritable() ? m_settings.programDir : m_settings.reportFallbackDir;
    return QDir(folder).filePath(QStringLiteral("raport.html"));
}

void CleanupWindow::takePage(const QString& path)
{
    // A result shown for the previous page no longer applies to the new one.
    m_resultBox->hide();
    // Absolute at once: nothing later may read it against another folder.
    m_source = QFileInfo(path).absoluteFilePath();
    m_cleanButton->setEnabled(true);
    setStatus(QStringLiteral("Otwarty plik ") + m_source + QStringLiteral(", kliknij SPRZATAJ!"));
}

void CleanupWindow::openPage()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Otwórz ...");
    // Starts in the current page's folder. With no page yet, the folder is left empty for the
    // prompt to choose.
    q.folder = m_source.isEmpty() ? QString() : QFileInfo(m_source).absolutePath();
    q.filter = fileFilter();
    const auto answer = Prompt::instance().openFiles(this, q, false);
    if (answer && !answer->path().isEmpty())
        takePage(answer->path());
}

void CleanupWindow::clean()
{
    // Stops a second run while one is going, and any run before a page has been chosen.
    if (m_running || m_source.isEmpty())
        return;
    m_running = true;
    m_openButton->setEnabled(false);
    m_cleanButton->setEnabled(false);
    m_resultBox->hide();
    setStatus(kWorking);

    CleanerOutcome outcome;
    bool closeAsked = false;
    {
        // Restores the buttons and the status when the block ends. This happens before the outcome
        // is shown or the window closes below, and also when an exception leaves the block.
        const RunGuard guard {[this] {
            m_running = false;
            m_openButton->setEnabled(true);
            m_cleanButton->setEnabled(true);
            setStatus(kIdle);
        }};
        CleanerJob job;
        job.program = cleanerProgram();
        job.page = m_source;
        job.settings = cleanerSettings();
        job.reportPath = reportPath();
        job.timeoutMs = m_settings.timeoutMs;
        job.workRoot = m_settings.workRoot;
        // Only Esc and the window's close reach the window while the cleaner runs.
        Busy busy;
        // Made after busy, so its filter is installed later and is asked about a close before
        // Busy's. At the end of the block it is destroyed first.
        CloseRequest closeRequest(this);
        // Polled during the run: either Esc or a swallowed close stops the cleaner.
        job.cancelled = [&] { return busy.cancelKeyPressed() || closeRequest.asked(); };
        outcome = runCleaner(job);
        // Read while closeRequest still exists; it is destroyed at the closing brace below.
        closeAsked = closeRequest.asked();
    }
    if (closeAsked) {
        // With the filter gone, this close reaches closeEvent(), which stores the settings and
        // accepts.
        close();
        return;
    }
    // If the window was closed some other way, m_closed is set and nothing is shown. A cancelled
    // run shows nothing either.
    if (!m_closed && outcome.status != CleanerOutcome::Status::Cancelled)
        showOutcome(outcome);
}

void CleanupWindow::showOutcome(const CleanerOutcome& outcome)
{
    using Status = CleanerOutcome::Status;
    Prompt& prompt = Prompt::instance();
    const QString program = cleanerProgram();
    switch (outcome.status) {
    case Status::Cleaned: {
        bool fits = true;
        // fits comes back false in the case the warning below describes, and the result is still
        // shown.
        m_result = ResultText::fromCleaned(outcome.text, outcome.utf8Page, &fits);
        m_resultView->setPlainText(m_result.text);
        m_resultBox->show();
        // Showing the result box makes the fixed-size window taller, which can push it past the
        // bottom of the screen.
        keepOnScreen();
        if (!fits)
            prompt.warning(this, kError,
                           QStringLiteral("Strona jest zapisana w UTF-8, a wynik programu czyszczącego nie jest "
                                          "poprawnym tekstem UTF-8: część liter mogła zostać uszkodzona.\n"
                                          "Wynik pokazano bajt po bajcie w kodowaniu Windows-1250; sprawdź go "
                                          "przed zapisaniem."));
        break;
    }
    case Status::Errors: {
        const QString text = QStringLiteral("Program czyszczący znalazł w stronie błędy (kod wyjścia %1) "
                                            "i nie wyczyścił jej.")
                                 .arg(outcome.exitCode);
        // The report is offered only when keepReport() actually wrote it.
        if (outcome.reportWritten) {
            if (prompt.yesNo(this, kError, text + QStringLiteral("\nCzy otworzyć raport?"), Prompt::Icon::Warning))
                showReport();
        } else {
            prompt.warning(this, kError, text);
        }
        break;
    }
    case Status::PageUnreadable:
        prompt.error(this, kError, QStringLiteral("Nie można odczytać pliku ") + m_source + u'\n' + outcome.detail);
        break;
    case Status::WorkFailed:
        prompt.error(this, kError,
                     QStringLiteral("Nie można przygotować plików roboczych programu czyszczącego\n") + outcome.detail);
        break;
    case Status::FailedToStart:
        prompt.error(this, kError,
                     QStringLiteral("Nie można uruchomić programu czyszczącego\n") + program + u'\n' + outcome.detail);
        break;
    case Status::TimedOut:
        // The limit is shown in whole seconds, rounded up: 60000 ms gives 60 and 1500 ms gives 2.
        prompt.error(this, kError,
                     QStringLiteral("Program czyszczący nie skończył pracy w ciągu %1 s i został zatrzymany. "
                                    "Strona nie została wyczyszczona.")
                         .arg((m_settings.timeoutMs + 999) / 1000));
        break;
    case Status::Crashed:
        prompt.error(this, kError,
                     QStringLiteral("Program czyszczący przerwał pracę. Strona nie została wyczyszczona.\n")
                         + outcome.detail);
        break;
    case Status::Cancelled: break;
    case Status::NoResult:
        prompt.error(this, kError,
                     QStringLiteral("Program czyszczący nie zostawił wyniku: nie można odczytać kopii strony.\n")
                         + outcome.detail);
        break;
    }
    // Can follow any status except Cancelled, since runCleaner() returns before keeping the report
    // for a cancelled run. The path is worked out again by reportPath().
    if (!outcome.reportError.isEmpty())
        prompt.warning(this, kError,
                       QStringLiteral("Nie można zapisać raportu ") + reportPath() + u'\n' + outcome.reportError);
}

void CleanupWindow::keepOnScreen()
{
    // The fixed size follows the content at once, not at the next event.
    centralWidget()->layout()->activate();
    layout()->invalidate();
    layout()->activate();
    if (!screen())
        return;
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint topLeft = frame.topLeft();
    // Shifts the window up and left by the overflow. For example, a frame whose bottom is at 900
    // on an area ending at 767 moves up by 133.
    if (frame.bottom() > area.bottom())
        topLeft.ry() -= frame.bottom() - area.bottom();
    if (frame.right() > area.right())
        topLeft.rx() -= frame.right() - area.right();
    // Then clamps to the area's top-left corner, so a window larger than the area keeps its top
    // and left edges visible.
    topLeft.setX(qMax(topLeft.x(), area.left()));
    topLeft.setY(qMax(topLeft.y(), area.top()));
    // No move when the window already fits.
    if (topLeft != frame.topLeft())
        move(topLeft);
}

void CleanupWindow::saveResult()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Zapisz...");
    // The dialog opens on the source page's own folder and name.
    q.folder = QFileInfo(m_source).absolutePath();
    q.fileName = QFileInfo(m_source).fileName();
    q.filter = fileFilter();
    const auto answer = Prompt::instance().saveFile(this, q);
    if (!answer || answer->path().isEmpty())
        return;
    // Adds .html or .xml to a name that has no extension, according to the filter chosen.
    const QString path = cleanedSavePath(answer->path(), answer->filterIndex);
    // The dialog asked about the name it was given, not about the one with the extension added.
    if (path != answer->path() && QFileInfo::exists(path)
        && !Prompt::instance().yesNo(this, QStringLiteral("Pytanie:"),
                                     QStringLiteral("Plik ") + path + QStringLiteral(" już istnieje. Zastąpić go?")))
        return;
    // Starts from the cleaned result and takes the text as the view holds it now, so any edits
    // made in the view are what gets written.
    ResultText out = m_result;
    out.text = m_resultView->rawText();
    QString error;
    if (!TextFile::writeBytes(path, out.toBytes(), &error))
        Prompt::instance().error(this, kError, QStringLiteral("Nie można zapisać pliku ") + path + u'\n' + error);
}

void CleanupWindow::openReport()
{
    const QString report = reportPath();
    // The report can be missing, for example when nothing has run yet or the cleaner wrote none.
    if (!QFileInfo::exists(report)) {
        Prompt::instance().info(this, QStringLiteral("Brak pliku:"), QStringLiteral("Nie ma raportu ") + report);
        return;
    }
    showReport();
}

void CleanupWindow::showReport()
{
    // The same path runCleaner() was given as job.reportPath.
    const QString report = reportPath();
    Shell::open(report, QStringLiteral("Żaden program nie mógł otworzyć raportu.\nRaport jest w pliku ") + report);
}

void CleanupWindow::openHomePage() { Shell::open(homePage()); }

void CleanupWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Settings are read only on the first show, when the window has a screen to place itself on.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    runGuarded([this] { restoreSettings(); });
}

void CleanupWindow::closeEvent(QCloseEvent* event)
{
    // Closing is allowed in every state; during a run the close first stops
    // the cleaner (clean() closes the window again once it has).
    m_closed = true;
    runGuarded([this] { storeSettings(); });
    event->accept();
}

void CleanupWindow::restoreSettings()
{
    IniFile ini(m_settings.iniPath);
    // Keys that are missing from the file leave the defaults set by buildWindow().
    if (ini.valueExists(kSection, QStringLiteral("Edit971.Text")))
        m_inlineTagsEdit->setText(ini.readString(kSection, QStringLiteral("Edit971.Text")));
    if (ini.valueExists(kSection, QStringLiteral("Edit972.Text")))
        m_blockTagsEdit->setText(ini.readString(kSection, QStringLiteral("Edit972.Text")));
    if (ini.valueExists(kSection, QStringLiteral("Edit973.Text")))
        m_altTextEdit->setText(ini.readString(kSection, QStringLiteral("Edit973.Text")));
    // A missing wrap value keeps the spin box's current value.
    m_wrapEdit->setValue(ini.readInteger(kSection, QStringLiteral("SpinEdit1.Value"), m_wrapEdit->value()));

    // Sized to its content first, so width() and height() centre the window correctly.
    adjustSize();
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
    QPoint pos = screenArea.center() - QPoint(width() / 2, height() / 2);
    // Both coordinates must be present; otherwise the window stays centred.
    if (ini.valueExists(kSection, QStringLiteral("Left")) && ini.valueExists(kSection, QStringLiteral("Top"))) {
        // The stored top-left corner is used only if some screen's available area contains it.
        const QPoint stored(ini.readInteger(kSection, QStringLiteral("Left")),
                            ini.readInteger(kSection, QStringLiteral("Top")));
        // A position from a screen no longer there would hide the window.
        for (const QScreen* s : QGuiApplication::screens())
            if (s->availableGeometry().contains(stored))
                pos = stored;
    }
    move(pos);
}

void CleanupWindow::storeSettings()
{
    // Values go into the INI object first and are saved to disk together below.
    IniFile ini(m_settings.iniPath);
    ini.writeString(kSection, QStringLiteral("Edit971.Text"), m_inlineTagsEdit->text());
    ini.writeString(kSection, QStringLiteral("Edit972.Text"), m_blockTagsEdit->text());
    ini.writeString(kSection, QStringLiteral("Edit973.Text"), m_altTextEdit->text());
    ini.writeInteger(kSection, QStringLiteral("SpinEdit1.Value"), m_wrapEdit->value());
    ini.writeInteger(kSection, QStringLiteral("Left"), pos().x());
    ini.writeInteger(kSection, QStringLiteral("Top"), pos().y());
    // The folder may not exist yet on a first run, so it is created before saving.
    QDir().mkpath(QFileInfo(m_settings.iniPath).absolutePath());
    QString error;
    // A failed save only warns; the window still closes, because closeEvent() accepts in every
    // case.
    if (!ini.save(&error))
        Prompt::instance().warning(this, kError,
                                   QStringLiteral("Nie można zapisać ustawień do pliku ") + m_settings.iniPath + u'\n'
                                       + error);
}
