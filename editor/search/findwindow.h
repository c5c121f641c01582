#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

class DocumentEditor;
class EditorServices;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What the find button leaves for "Szukaj ponownie": the text and the
// option bits, as long as the main window lives.
struct SearchMemory {
    QString LastSearchText;
    int SearchOptions = 0;
};

// Tfindfrm "Szukanie:": finds and replaces in the current document (the one
// current when a button is pressed), or replaces in all open documents.
// Modeless, on top, and gone when closed; several may be open at once.
class FindWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { FindPage,
                ReplacePage };

    // The option bits of the replace buttons.
    static constexpr int ReplaceOne = 32;
    static constexpr int ReplaceAll = 64;

    FindWindow(EditorServices& services, SearchMemory& memory, Page page, QWidget* parent = nullptr);

    // The four option bits as ticked (match case, whole words, backwards,
    // selection only).
    int options() const;

    void find(); // SpeedButton1 "Znaj&dź "
    void replaceOne(); // SpeedButton5 "&Zastąp ..."
    void replaceAll(); // SpeedButton4 "... &wszystkie"

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* buttonForLetter(const QKeyEvent* event) const;
    bool pressButtonForLetter(QEvent* event);
    // After a button: the editor's window is to be the active one and its
    // text to have the focus. Until the window manager has made it so (and
    // kept it so a moment), the keys that still come here are the user's
    // typing for the editor and go there.
    void giveKeysTo(DocumentEditor* editor);
    void askForKeys();
    bool editorHasKeys() const;
    QWidget* keyTarget() const;
    void checkHandOver();
    bool forwardToEditor(QEvent* event);

    EditorServices& m_services;
    SearchMemory& m_memory;
    QTabWidget* m_pages;
    QLineEdit* m_findText;
    QLineEdit* m_replaceWhat;
    QLineEdit* m_replaceWith;
    QCheckBox* m_allDocuments;
    QCheckBox* m_wholeWords;
    QCheckBox* m_matchCase;
    QCheckBox* m_selectionOnly;
    QRadioButton* m_down;
    QRadioButton* m_up;
    // The buttons in the order they take a shared Alt letter.
    QList<QPushButton*> m_letterButtons;
    QPointer<DocumentEditor> m_keysFor; // set while the keys are being handed over
    QTimer m_handOver;
    QElapsedTimer m_handOverClock;
    int m_settledTicks = 0;
};
