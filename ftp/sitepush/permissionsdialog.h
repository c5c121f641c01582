#pragma once

#include <QDialog>

#include <array>

class QCheckBox;

// "Uprawnienia dla pliku:": read, write and execute for the owner, the
// group and the others, ticked from a listing's permission field.
class PermissionsDialog : public QDialog {
    Q_OBJECT
public:
    using Bits = std::array<bool, 9>; // owner rwx, group rwx, other rwx

    explicit PermissionsDialog(QWidget* parent = nullptr);

    // From characters 2 to 10 of a field such as "-rw-r--r-- ".
    static Bits bitsFromField(const QString& field);
    // The field with characters 2 to 10 written back from the bits.
    static QString fieldWithBits(const QString& field, const Bits& bits);
    // "644" and the like, as SITE CHMOD takes it.
    static QString octalMode(const Bits& bits);

    void setBits(const Bits& bits);
    Bits bits() const;

    std::array<QCheckBox*, 9> boxes {};
};
