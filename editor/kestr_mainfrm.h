#pragma once

#include <QMainWindow>

// Main window of kestrune.
class Tfrm_mainfrm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_mainfrm(QWidget* parent = nullptr);
};
