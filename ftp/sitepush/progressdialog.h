#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// "Postęp operacji:": shown without being modal while a transfer runs. It
// has no parent, so disabling sitepush's main window leaves "&Anuluj" usable.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog();

    // The marked-up line naming the current file or folder.
    void setLine(const QString& markup);
    QString line() const { return m_markup; }
    // Sizes are 64-bit; the bars are scaled when they pass what an int holds.
    void setFileMaximum(qint64 maximum);
    void setFilePosition(qint64 position);
    void setOverallMaximum(qint64 maximum);
    void setOverallPosition(qint64 position);

    QLabel* waitLabel;
    QLabel* lineLabel;
    QProgressBar* overallBar;
    QProgressBar* fileBar;
    QPushButton* cancelButton;

signals:
    void cancelRequested();
    void closed();

public slots:
    void requestCancel();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While shown, the controls follow the values at most every kRefreshMs:
    // a walk of many small files would otherwise spend its time painting.
    static constexpr int kRefreshMs = 100;
    void changed();
    void refresh();

    QString m_markup;
    bool m_lineDirty = false;
    qint64 m_fileScale = 1;
    qint64 m_overallScale = 1;
    int m_fileMaximum = 0;
    int m_fileValue = 0;
    int m_overallMaximum = 0;
    int m_overallValue = 0;
    QTimer m_refresh;
    QElapsedTimer m_sinceRefresh;
};
