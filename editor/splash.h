#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The splash window: stays above the main window until its timer fires or
// it is clicked, then closes and releases itself.
class Tsplash : public QWidget {
    Q_OBJECT
public:
    explicit Tsplash(int intervalMs, QWidget* parent = nullptr);

    QTimer* Timer1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;

public slots:
    void Timer1Timer();
    void Image1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    int m_interval;
};
