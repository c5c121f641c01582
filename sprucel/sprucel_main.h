#pragma once

#include <QMainWindow>

// Main window of sprucel.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};
