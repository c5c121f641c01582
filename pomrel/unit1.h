#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>

#include <optional>

class Actions;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTextCharFormat;
class QToolBar;
class RegistryStore;
class RichEdit;
class TForm2;
class TJvAnimTitle;

// The editing window of pomrel: rich text saved as RTF, exported as HTML
// and handed to kestrune.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        // The user's store; empty: the default file of programName.
        QString registryPath;
        // The executable's base name: the store's key is "Software\" + it.
        QString programName;
        // Time between steps of the window title; 0 shows it still.
        int titleIntervalMs = 100;
    };

    explicit TForm1(QWidget* parent = nullptr);
    explicit TForm1(const Options& options, QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr auto kUnsaved = "[niezapisany]";

    const QString& currentFile() const { return CurrentFile; }
    const QString& htmlFile() const { return HtmlFile; }
    QString statusText() const;
    RichEdit* editorControl() const { return editor; }
    // The colour of text without a colour of its own.
    QColor defaultColor() const;

public slots:
    void FileNewCmdExecute();
    void FileOpenCmdExecute();
    void FileSaveCmdExecute();
    void FileSaveAsCmdExecute();
    void JakoHTML1Click();
    void OtwrzwKestrune1Click();
    void FilePrintCmdExecute();
    void FileExitCmdExecute();
    void EditUndoCmdExecute();
    void EditCopyCmdExecute();
    void EditPaste1Execute();
    void EditCutCmdExecute();
    void EditFontCmdExecute();
    void Informacje1Click();

    void editorChange();
    void editorSelectionChange();
    void boldbuttonClick();
    void italicbuttonClick();
    void underlinebuttonClick();
    void fontsizeChange();
    void fontnameChange();
    void leftalignClick();
    void centeralignClick();
    void rightalignClick();
    void bulletsbuttonClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TextChange {
        std::optional<QString> family;
        std::optional<double> pointSize;
        std::optional<bool> bold;
        std::optional<bool> italic;
        std::optional<bool> underline;
        std::optional<bool> strike;
        std::optional<QColor> color;
    };

    void FormCreate();
    void buildCommands();
    void buildToolbar();
    // The selection's format when text is selected, else the defaults.
    void changeCurrText(const TextChange& change);
    QTextCharFormat currTextFormat() const;
    void alignClick(QAction* button);
    void setStatus(const QString& text);

    // The save question; false when the command must stop (the save it
    // started did not save).
    bool askSave();
    // Save and Save As; true when the file was written.
    bool save();
    bool saveAs();
    bool writeRtf(const QString& path);
    void loadFile(const QString& path);

    void restorePlacement();
    void storePlacement();

    QString CurrentFile;
    QString HtmlFile;
    // Where the file dialogs start: the folder last saved to or opened from.
    QString m_lastFolder;

    Options m_options;
    RichEdit* editor = nullptr;
    QLabel* m_status = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QComboBox* fontname = nullptr;
    QSpinBox* fontsize = nullptr;
    QLineEdit* Edit971 = nullptr;
    QAction* boldbutton = nullptr;
    QAction* italicbutton = nullptr;
    QAction* underlinebutton = nullptr;
    QAction* leftalign = nullptr;
    QAction* centeralign = nullptr;
    QAction* rightalign = nullptr;
    QAction* bulletsbutton = nullptr;
    QActionGroup* m_alignGroup = nullptr;
    QMenu* PopupMenu1 = nullptr;
    Actions* m_actions = nullptr;
    TForm2* Form2 = nullptr;
    TJvAnimTitle* JvAnimTitle1 = nullptr;
    std::optional<QColor> m_defaultColor; // set through the font dialog
    bool m_placementRestored = false;
};
