#pragma once

#include <QMainWindow>

// Main window of gifweave.
class AnimatorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AnimatorWindow(QWidget* parent = nullptr);
};
