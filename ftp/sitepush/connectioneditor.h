#pragma once

#include "ftp/common/connectionbook.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Dodaj nowe:": the fields of one connection. It keeps what it showed last
// between showings.
class ConnectionEditor : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionEditor(QWidget* parent = nullptr);

    // What the boxes hold (the port as a number, 21 when it is none).
    ConnectionEntry entry() const;
    void setEntry(const ConnectionEntry& entry);
    QString portText() const;
    // Before "Nowe połączenie": the other connection's password must not
    // travel into a new entry unseen.
    void prepareForNew();

    QLineEdit* nameEdit; // "&Nazwa:"
    QLineEdit* hostEdit; // "&Adres hosta:"
    QLineEdit* portEdit; // "&Port:"
    QLineEdit* userEdit; // "&Użytkownik:"
    QLineEdit* passwordEdit; // "&Hasło:"
    QLineEdit* folderEdit; // "&Zdalny katalog (od ROOT - /):"
    QCheckBox* passiveBox;

public slots:
    void confirm();
    void cancelEdit();
};
