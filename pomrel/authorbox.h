#pragma once

#include <QDialog>

// The author box: the credit and the terms the program comes under.
class AuthorBox : public QDialog {
    Q_OBJECT
public:
    explicit AuthorBox(QWidget* parent = nullptr);
};
