#pragma once

#include "sprucel/cleanerconfig.h"
#include "sprucel/cleanerrun.h"
#include "sprucel/resulttext.h"

#include <QMainWindow>

class CodeView;
class CreditsScroller;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

// How the window is set up; tests point every path into a folder of their own.
struct SprucelSettings {
    QString programDir; // the cleaner and its report; empty for ProgramDir
    QString iniPath; // empty for <config>/sprucel/sprucel.ini
    QString cleaner; // empty for "scour.open" in the program folder
    QString reportFallbackDir; // for a read-only program folder; empty for <cache>/sprucel
    QString workRoot; // parent of the working folders; empty for the system's
    int timeoutMs = 60000;
    int creditsStepMs = 130;
    QString argument; // the page given on the command line
};

// The clean-up front end: options for the external cleaner, a run on a copy
// of the page and the cleaned text with its report.
class CleanupWindow : public QMainWindow {
    Q_OBJECT
public:
    using Settings = SprucelSettings;

    explicit CleanupWindow(Settings settings = {}, QWidget* parent = nullptr);

    static QString defaultIniPath();
    static const QString& homePage();

    CleanerSettings cleanerSettings() const;
    const QString& sourceFileName() const { return m_source; }
    QString cleanerProgram() const;
    QString reportPath() const;
    bool running() const { return m_running; }
    const ResultText& result() const { return m_result; }

public slots:
    void openPage(); // "&Otwórz"
    void clean(); // "&Sprzątaj"
    void openHomePage(); // "&WWW"
    void openReport(); // "&Raport"
    void saveResult(); // "&Zapisz ..."

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void takePage(const QString& path);
    void showOutcome(const CleanerOutcome& outcome);
    // Through the shell, saying where the report is when nothing opens it.
    void showReport();
    // Moves the window back onto its screen after it grew.
    void keepOnScreen();
    void restoreSettings();
    void storeSettings();
    void setStatus(const QString& text);
    QString fileFilter() const;

    Settings m_settings;
    QString m_source; // SourceFileName
    ResultText m_result;
    bool m_running = false;
    bool m_closed = false;
    bool m_shownOnce = false;

    QGroupBox* m_optionsBox = nullptr;
    QListWidget* m_optionList = nullptr;
    QLineEdit* m_inlineTagsEdit = nullptr;
    QLineEdit* m_blockTagsEdit = nullptr;
    QLineEdit* m_altTextEdit = nullptr;
    QSpinBox* m_wrapEdit = nullptr;
    QGroupBox* m_resultBox = nullptr;
    CodeView* m_resultView = nullptr;
    QPushButton* m_reportButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QToolButton* m_openButton = nullptr;
    QToolButton* m_cleanButton = nullptr;
    QToolButton* m_homePageButton = nullptr;
    CreditsScroller* m_credits = nullptr;
    QLabel* m_versionLabel = nullptr;
};
