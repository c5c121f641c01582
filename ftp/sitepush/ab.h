#pragma once

#include <QDialog>

// "O programie:": title, credits, the series line and the maker's link.
class Tabout : public QDialog {
    Q_OBJECT
public:
    explicit Tabout(const QString& makerUrl, QWidget* parent = nullptr);
};
