#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The splash window: stays above the main window until its timer fires or
// it is clicked, then closes and releases itself.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(int intervalMs, QWidget* parent = nullptr);

    QTimer* closeTimer = nullptr;
    QLabel* picture = nullptr;
    QLabel* editionLabel = nullptr;

public slots:
    void timeUp();
    void pictureClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    int m_interval;
};
