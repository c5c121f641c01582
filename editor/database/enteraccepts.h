#pragma once

#include <QObject>

#include <functional>

class QDialog;

// Enter anywhere in a dialog, its editors included, is OK: the key is
// caught before the focused widget sees it, so no editor breaks the line.
class EnterAccepts : public QObject {
    Q_OBJECT
public:
    // Lives as long as the dialog; `accept` runs on Enter.
    EnterAccepts(QDialog* dialog, std::function<void()> accept);
    ~EnterAccepts() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_dialog;
    std::function<void()> m_accept;
};
