#pragma once

#include <QDialog>

// The author box: the credit and the terms the program comes under.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};
