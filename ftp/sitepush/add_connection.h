#pragma once

#include "ftp/common/connectionbook.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Dodaj nowe:": the fields of one connection. It keeps what it showed last
// between showings.
class Taddconnection : public QDialog {
    Q_OBJECT
public:
    explicit Taddconnection(QWidget* parent = nullptr);

    // What the boxes hold (the port as a number, 21 when it is none).
    ConnectionEntry entry() const;
    void setEntry(const ConnectionEntry& entry);
    QString portText() const;
    // Before "Nowe połączenie": the other connection's password must not
    // travel into a new entry unseen.
    void prepareForNew();

    QLineEdit* Edit971; // "&Nazwa:"
    QLineEdit* Edit972; // "&Adres hosta:"
    QLineEdit* Edit976; // "&Port:"
    QLineEdit* Edit973; // "&Użytkownik:"
    QLineEdit* Edit974; // "&Hasło:"
    QLineEdit* Edit975; // "&Zdalny katalog (od ROOT - /):"
    QCheckBox* CheckBox1;

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
};
