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
class AuthorBox;
class AnimatedTitle;

// The editing window of pomrel: rich text saved as RTF, exported as HTML
// and handed to kestrune.
class EditingWindow : public QMainWindow {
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

    explicit EditingWindow(QWidget* parent = nullptr);
    explicit EditingWindow(const Options& options, QWidget* parent = nullptr);
    ~EditingWindow() override;

    static constexpr auto kUnsaved = "[niezapisany]";

    const QString& currentFile() const { return m_currentFile; }
    const QString& htmlFile() const { return m_htmlFile; }
    QString statusText() const;
    RichEdit* editorControl() const { return m_editor; }
    // The colour of text without a colour of its own.
    QColor defaultColor() const;

public slots:
    void newDocument();
    void openDocument();
    void saveDocument();
    void saveDocumentAs();
    void exportHtml();
    void openExportInKestrune();
    void print();
    void quit();
    void undo();
    void copy();
    void paste();
    void cut();
    void chooseFont();
    void showAuthorBox();

    void documentChanged();
    void showSelectionFormat();
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void applyFontSize();
    void applyFontName();
    void alignLeft();
    void alignCenter();
    void alignRight();
    void toggleBullets();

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

    void startUnsaved();
    void buildCommands();
    void buildToolbar();
    // The selection's format when text is selected, else the defaults.
    void changeCurrentFormat(const TextChange& change);
    QTextCharFormat currentFormat() const;
    void applyAlignment(QAction* button);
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

    QString m_currentFile;
    QString m_htmlFile;
    // Where the file dialogs start: the folder last saved to or opened from.
    QString m_lastFolder;

    Options m_options;
    RichEdit* m_editor = nullptr;
    QLabel* m_status = nullptr;
    QToolBar* m_toolbar = nullptr;
    QComboBox* m_fontName = nullptr;
    QSpinBox* m_fontSize = nullptr;
    QLineEdit* m_titleEdit = nullptr;
    QAction* m_boldButton = nullptr;
    QAction* m_italicButton = nullptr;
    QAction* m_underlineButton = nullptr;
    QAction* m_leftAlign = nullptr;
    QAction* m_centerAlign = nullptr;
    QAction* m_rightAlign = nullptr;
    QAction* m_bulletsButton = nullptr;
    QActionGroup* m_alignGroup = nullptr;
    QMenu* m_contextMenu = nullptr;
    Actions* m_actions = nullptr;
    AuthorBox* m_authorBox = nullptr;
    AnimatedTitle* m_animatedTitle = nullptr;
    std::optional<QColor> m_defaultColor; // set through the font dialog
    bool m_placementRestored = false;
};
