/*
 * Lets the user tick read, write and execute for the owner, the group and the others. It also
 * converts between those nine bits, the letters of a listing's permission field and an octal mode.
 * The constructor builds three groups of three check boxes in the same order as kLetters and Bits,
 * and setBits and bits copy values to and from those boxes. The static helpers read and write
 * characters 2 to 10 of the field and leave the first character and anything after the tenth
 * untouched.
 */
#include "ftp/sitepush/permissionsdialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The letter each of the nine positions shows when set, in owner, group, other order, three
// letters each.
const char kLetters[] = "rwxrwxrwx";
} // namespace

PermissionsDialog::PermissionsDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("perms"));
    setWindowTitle(QStringLiteral("Uprawnienia dla pliku:"));
    const char* const names[9] = {"wodczyt", "wzapis", "wuruchomienie", "godczyt", "gzapis",
                                  "guruchomienie", "oodczyt", "ozapis", "ouruchomienie"};
    const char* const groups[3] = {"Właściciel:", "Grupa:", "Inny:"};
    const char* const captions[3] = {"Odczyt", "Zapis", "Wykonanie"};
    auto* groupRow = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(groups[g]), this);
        auto* column = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            auto* check = new QCheckBox(QString::fromUtf8(captions[i]), box);
            check->setObjectName(QLatin1String(names[g * 3 + i]));
            column->addWidget(check);
            // Index g*3+i: g picks owner, group or other, and i picks read, write or execute,
            // matching the order of Bits.
            boxes[size_t(g * 3 + i)] = check;
        }
        groupRow->addWidget(box);
    }
    auto button = [this](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    QToolButton* ok = button("SpeedButton5", QStringLiteral("&OK"), QStyle::SP_DialogOkButton);
    QToolButton* cancel = button("SpeedButton4", QStringLiteral("&Anuluj"), QStyle::SP_DialogCancelButton);
    // OK accepts and Cancel rejects; the caller reads bits() only after an accept.
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groupRow);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

PermissionsDialog::Bits PermissionsDialog::bitsFromField(const QString& field)
{
    Bits bits {};
    for (int i = 0; i < 9; ++i)
        bits[size_t(i)] = i + 1 < field.size() && field[i + 1] == QLatin1Char(kLetters[i]);
    return bits;
}

QString PermissionsDialog::fieldWithBits(const QString& field, const Bits& bits)
{
    QString out = field;
    // A field shorter than 10 characters is written only as far as it goes; the +1 leaves the
    // first character as it was.
    for (int i = 0; i < 9 && i + 1 < out.size(); ++i)
        out[i + 1] = bits[size_t(i)] ? QLatin1Char(kLetters[i]) : QLatin1Char('-');
    return out;
}

QString PermissionsDialog::octalMode(const Bits& bits)
{
    QString out;
    for (int g = 0; g < 3; ++g)
        out += QString::number(int(bits[size_t(g * 3)]) * 4 + int(bits[size_t(g * 3 + 1)]) * 2 + int(bits[size_t(g * 3 + 2)]));
    return out;
}

void PermissionsDialog::setBits(const Bits& bits)
{
    for (size_t i = 0; i < 9; ++i)
        boxes[i]->setChecked(bits[i]);
}

PermissionsDialog::Bits PermissionsDialog::bits() const
{
    Bits b {};
    for (size_t i = 0; i < 9; ++i)
        b[i] = boxes[i]->isChecked();
    return b;
}
