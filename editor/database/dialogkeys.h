#pragma once

#include <QObject>

#include <functional>

class QDialog;

// Enter anywhere in a dialog, its editors included, is OK and Esc is
// Cancel: the keys are caught before the focused widget sees them, so no
// editor breaks the line or swallows the Esc.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    // Lives as long as the dialog; `accept` runs on Enter.
    DialogKeys(QDialog* dialog, std::function<void()> accept);
    ~DialogKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_dialog;
    std::function<void()> m_accept;
};
