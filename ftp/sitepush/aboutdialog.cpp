/*
 * Builds the fixed-size "O programie:" dialog: a bold title, a group box with the credits, a
 * greyed series line, a link label and an OK button, stacked in one vertical layout. The link
 * label does not open its own href; clicking it opens the maker address passed to the constructor
 * through Shell.
 */
#include "ftp/sitepush/aboutdialog.h"

#include "platform/ui/shell.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutDialog::AboutDialog(const QString& makerUrl, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("O programie:"));

    auto* title = new QLabel(QStringLiteral("sitepush 1.0"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    big.setBold(true);
    // The title uses the label's own font, made bold and 1.6 times larger; a 9-point default, for
    // example, becomes 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    title->setFont(big);

    auto* author = new QGroupBox(QStringLiteral("Autor:"), this);
    auto* credits = new QLabel(QStringLiteral("Zespół Tervion Software: projekt, program i pomoc"), author);
    credits->setObjectName(QStringLiteral("Label2"));
    auto* authorLayout = new QVBoxLayout(author);
    authorLayout->addWidget(credits);

    auto* series = new QLabel(QStringLiteral("Seria programów Tervion Software"), this);
    series->setObjectName(QStringLiteral("Label3"));
    // Disabled so that the style draws the series line greyed out.
    series->setEnabled(false);

    // The address is a setting; it goes into the label escaped.
    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("Label4"));
    link->setTextFormat(Qt::RichText);
    link->setText(QStringLiteral("<a href=\"#\" style=\"color:blue\">Tervion Software, %1</a>").arg(makerUrl.toHtmlEscaped()));
    link->setCursor(Qt::PointingHandCursor);
    // The href is only "#". With external opening off, a click emits linkActivated instead, and
    // the lambda opens makerUrl through Shell; makerUrl is captured by value.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [makerUrl] { Shell::open(makerUrl); });

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(author);
    layout->addWidget(series);
    layout->addWidget(link);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
