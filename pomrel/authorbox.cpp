/*
 * Builds the about dialog in its constructor. Two word-wrapped labels, the credit with a bold
 * first line and the distribution terms, sit above a centred default Ok button that accepts the
 * dialog. The dialog's width is fixed, so the text wraps to it.
 */
#include "pomrel/authorbox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AuthorBox::AuthorBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("O autorze:"));
    // Only a title and a close button are requested, so no minimise or maximise buttons are
    // offered.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* credit = new QLabel(QStringLiteral(
        "<b>Pomrel 1.0 - edytorek WYSIWYG</b><br><br>"
        "Program napisał autor edytora Kestrune, z myślą o tych, "
        "którzy wolą pisać tekst, niż znaczniki."));
    credit->setObjectName(QStringLiteral("Label1"));
    credit->setWordWrap(true);
    auto* terms = new QLabel(QStringLiteral(
        "Pomrel jest rozpowszechniany bezpłatnie razem z edytorem Kestrune i na tych samych warunkach: "
        "można go używać i przekazywać dalej bez opłat, w niezmienionej postaci. "
        "Program jest dostarczany bez jakiejkolwiek gwarancji."));
    terms->setObjectName(QStringLiteral("Label2"));
    terms->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("&Ok"));
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    // As the default button, it is pressed by Enter, which accepts and closes the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    layout->addWidget(credit);
    layout->addWidget(terms);
    // Stretch 0 and centre alignment keep the button at its natural size in the middle of the row.
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The width is fixed so the word-wrapped labels have a known width to break at, and the height
    // then follows the layout.
    setFixedWidth(360);
}
