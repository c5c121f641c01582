#pragma once

#include <QDialog>

// "O programie:": title, credits, the series line and the maker's link.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const QString& makerUrl, QWidget* parent = nullptr);
};
