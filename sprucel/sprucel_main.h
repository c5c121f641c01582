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
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    using Settings = SprucelSettings;

    explicit TForm1(Settings settings = {}, QWidget* parent = nullptr);

    static QString defaultIniPath();
    static const QString& homePage();

    CleanerSettings cleanerSettings() const;
    const QString& sourceFileName() const { return m_source; }
    QString cleanerProgram() const;
    QString reportPath() const;
    bool running() const { return m_running; }
    const ResultText& result() const { return m_result; }

public slots:
    void SpeedButton1Click(); // "&Otwórz"
    void SpeedButton2Click(); // "&Sprzątaj"
    void SpeedButton3Click(); // "&WWW"
    void Button1Click(); // "&Raport"
    void Button2Click(); // "&Zapisz ..."

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void takePage(const QString& path);
    void showOutcome(const CleanerOutcome& outcome);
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

    QGroupBox* m_groupBox1 = nullptr;
    QListWidget* m_checkList = nullptr;
    QLineEdit* m_edit971 = nullptr;
    QLineEdit* m_edit972 = nullptr;
    QLineEdit* m_edit973 = nullptr;
    QSpinBox* m_spinEdit1 = nullptr;
    QGroupBox* m_groupBox2 = nullptr;
    CodeView* m_synEdit1 = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QToolButton* m_speedButton1 = nullptr;
    QToolButton* m_speedButton2 = nullptr;
    QToolButton* m_speedButton3 = nullptr;
    CreditsScroller* m_secretPanel1 = nullptr;
    QLabel* m_label5 = nullptr;
};
