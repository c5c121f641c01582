#pragma once

#include <QMainWindow>

// Main window of gifweave.
class TAnimatorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TAnimatorForm(QWidget* parent = nullptr);
};
