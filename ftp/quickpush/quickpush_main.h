#pragma once

#include <QMainWindow>

// Main window of quickpush.
class TQuickpushForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TQuickpushForm(QWidget* parent = nullptr);
};
