/*
 * Declares the editor's main window. AnimatorSettings is passed to the constructor. The window
 * owns the animation, the settings store and the credits box. Each toolbar command is a public
 * method, so tests and other code can call it directly as well as through its action. The widget
 * fields are raw pointers that start out null. The m_busy, m_working and m_updating flags record
 * long work and refreshes in progress.
 */
#pragma once

#include "gifweave/gif/gifoptions.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class CreditsBox;
class GifFrame;
class GifImage;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QToolBar;
class RegistryStore;
class ThumbnailCell;

// Passed by const reference to the constructor; the default {} leaves the path empty and the
// options pointer null.
struct AnimatorSettings {
    QString registryPath; // empty: the user's store
    GifOptions* options = nullptr; // empty: the application's
};

// The gifweave window: a speed bar, a strip of four thumbnails over the
// frames and the tabs of options, animation and frame properties.
class AnimatorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AnimatorWindow(const AnimatorSettings& settings = {}, QWidget* parent = nullptr);
    ~AnimatorWindow() override;

    // Dereferences m_animation without a check, so callers need it to hold an animation.
    GifImage& animation() { return *m_animation; }
    const QString& fileName() const { return m_fileName; }
    bool modified() const { return m_modified; }
    bool busy() const { return m_busy; }
    // Returns m_firstThumb, which starts at -1.
    int firstThumb() const { return m_firstThumb; }
    int selectedFrame() const;

    // The beep for a pick that cannot be made; tests replace it.
    static std::function<void()>& beep();

    // Commands, by what they do.
    void newAnimation();
    void openAnimation();
    void save();
    // Saves the animation; a failure also leaves its message in the status line.
    void saveTo(const QString& path);
    void saveAs();
    void insertPictures();
    void cut();
    void copy();
    void paste();
    void deleteFrame();
    void moveUp();
    void moveDown();
    void preview();
    void grayscale();
    void about();
    void showCredits();
    void customiseSpeedBar();
    void pickBackColor();
    void pickTransColor();

    void showFrame(int index, bool forced);
    void updateButtons();

signals:
    // Each progress report of long work, before events are handled.
    void progressed(int stage, int percent);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSpeedBar();
    QWidget* buildFrameStrip();
    QWidget* buildOptionsTab();
    QWidget* buildAnimationTab();
    QWidget* buildImageTab();
    // The handler is a pointer to a member function with no arguments, so any of the public
    // command methods can be bound to the new action.
    QAction* addCommand(const char* name, const QString& caption, const QString& hint, int glyph,
                        void (AnimatorWindow::*handler)());
    void command(const std::function<void()>& fn);

    void askSave();
    void updateCaption();
    void animationChanged();
    void updateTabs();
    void updateControls();
    void repaintThumbs();
    bool canPaste() const;
    void addPicture(const std::function<void()>& add);
    void imageProgress(int stage, int percent, const QString& message);
    GifFrame* currentFrame() const;

    void loopChanged(QObject* sender);
    void commentChanged(QPlainTextEdit* memo);
    void topLeftChanged();
    void delayChanged();
    void disposalChanged();
    void transBoxClicked();
    void thumbnailsBoxClicked();
    void flatButtonsClicked();
    void alwaysOnTopClicked();
    void colorDepthChanged();
    void showColor(QLineEdit* edit, unsigned color);

    void applySpeedBar(const QStringList& shown);
    void restoreStored();
    void store();

    // A raw pointer, unlike the unique_ptr members after it, so the window does not delete it
    // through this field.
    GifOptions* m_options;
    // Owned by the window and destroyed with it. The destructor is declared out of line, so
    // RegistryStore, GifImage and CreditsBox only need to be complete types where it is defined.
    std::unique_ptr<RegistryStore> m_store;
    std::unique_ptr<GifImage> m_animation;
    std::unique_ptr<CreditsBox> m_credits;
    QString m_fileName;
    QString m_openFolder;
    QString m_saveFolder;
    int m_firstThumb = -1;
    bool m_modified = false;
    bool m_busy = false; // a file is being opened
    bool m_working = false; // any long work, opening included
    bool m_updating = false;
    bool m_escPressed = false;
    bool m_placementRestored = false;
    int m_lastProgress = 0;

    QToolBar* m_speedBar = nullptr;
    QList<QAction*> m_speedBarActions; // every button, in the bar's order
    QAction* m_newBtn = nullptr;
    QAction* m_openBtn = nullptr;
    QAction* m_saveBtn = nullptr;
    QAction* m_saveAsBtn = nullptr;
    QAction* m_insertBtn = nullptr;
    QAction* m_cutBtn = nullptr;
    QAction* m_copyBtn = nullptr;
    QAction* m_pasteBtn = nullptr;
    QAction* m_deleteBtn = nullptr;
    QAction* m_upBtn = nullptr;
    QAction* m_downBtn = nullptr;
    QAction* m_previewBtn = nullptr;
    QAction* m_grayscaleBtn = nullptr;
    QAction* m_aboutBtn = nullptr;

    QScrollBar* m_imageScroll = nullptr;
    // The three arrays are parallel: index i of the cells, captions and numbers describes the same
    // slot of four. The {} initialiser sets every entry to null.
    std::array<ThumbnailCell*, 4> m_cells {};
    std::array<QLabel*, 4> m_cellCaptions {};
    std::array<QLabel*, 4> m_cellNumbers {};

    QTabWidget* m_pages = nullptr;
    QWidget* m_optionsTab = nullptr;
    QWidget* m_animationTab = nullptr;
    QWidget* m_imageTab = nullptr;
    QCheckBox* m_thumbnailsBox = nullptr;
    QCheckBox* m_flatButtons = nullptr;
    QCheckBox* m_alwaysOnTop = nullptr;
    QComboBox* m_colorDepth = nullptr;

    QLineEdit* m_screenW = nullptr;
    QLineEdit* m_screenH = nullptr;
    QLineEdit* m_imageCount = nullptr;
    QLineEdit* m_gifVersion = nullptr;
    QLineEdit* m_backColor = nullptr;
    QCheckBox* m_loopBox = nullptr;
    QCheckBox* m_repeatForever = nullptr;
    QLabel* m_repeatLabel = nullptr;
    QSpinBox* m_repeatCount = nullptr;
    QPlainTextEdit* m_trailingComment = nullptr;

    QLineEdit* m_frameW = nullptr;
    QLineEdit* m_frameH = nullptr;
    QSpinBox* m_imageLeft = nullptr;
    QSpinBox* m_imageTop = nullptr;
    QSpinBox* m_delayTime = nullptr;
    QComboBox* m_disposal = nullptr;
    QCheckBox* m_transBox = nullptr;
    QLabel* m_transColorLabel = nullptr;
    QLineEdit* m_transColor = nullptr;
    QAction* m_transColorPick = nullptr;
    QAction* m_backColorPick = nullptr;
    QPlainTextEdit* m_frameComment = nullptr;

    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;

    // Lets ThumbnailCell reach the window's private members and fields.
    friend class ThumbnailCell;
};
