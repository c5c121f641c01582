#pragma once

#include <QObject>

#include <functional>

class QDialog;
class QWidget;

// The dialogs' keys, seen before the focused child gets them (a spin box, a
// combo box, a document editor or a grid cell would take them otherwise):
// Esc cancels from anywhere in the dialog; Enter follows the dialog's policy,
// except on a focused cancel button (CancelButton), which Return presses.
// Accepting goes through QDialog::accept, so a dialog puts its OK work there.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    enum class Enter {
        // Enter is OK from any field; an open grid cell is committed first.
        Accept,
        // Enter is OK except in multi-line fields, which take it as a line break.
        AcceptExceptMultiLine,
        // Enter belongs to the fields (form editor, TEXTAREA, SCRIPT, element editor).
        Ignore,
    };

    // Watches the dialog's keys for as long as the dialog lives. Enter runs
    // onAccept when given (a dialog whose OK does more, or may be off), else
    // QDialog::accept.
    static DialogKeys* install(QDialog* dialog, Enter enter, std::function<void()> onAccept = {});

    // Commits the cell being edited in an item view that holds the widget.
    static void commitOpenEditor(QWidget* focus);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogKeys(QDialog* dialog, Enter enter, std::function<void()> onAccept);
    static bool isMultiLine(QWidget* widget);

    QDialog* m_dialog;
    Enter m_enter;
    std::function<void()> m_onAccept;
};
