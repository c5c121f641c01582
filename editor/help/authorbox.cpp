/*
 * Builds an about box entirely in code: painted portraits and logo, a version line, a grid of
 * credits with mail and web buttons, the beta testers and an OK button. Every name and address
 * comes from the HelpAddresses copy kept in m_addresses, so the caller decides them all.
 * linkButton makes the mail and web buttons. The logo and the icon-credit label have no click
 * signal, so eventFilter makes them clickable. showEvent centres the box on the primary screen
 * each time it is shown, and Return, Enter or Escape accept it.
 */
#include "editor/help/authorbox.h"

#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/shell.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Drawn here, so the box needs no picture files.
QPixmap portrait(const QColor& shirt)
{
    // The shirt circle reaches y 100 in an 80-pixel-high pixmap, so only its upper arc shows as
    // shoulders. The chord spans 0 to 180*16, which is a half turn in Qt's sixteenths of a degree,
    // so it draws the upper half of an ellipse as hair over the face.
    QPixmap pm(64, 80);
    pm.fill(QColor(0xE8, 0xEE, 0xF6));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawEllipse(QRectF(8, 52, 48, 48));
    p.setBrush(QColor(0xF1, 0xC2, 0x9A));
    p.drawEllipse(QRectF(18, 14, 28, 34));
    p.setBrush(QColor(0x5A, 0x3C, 0x22));
    p.drawChord(QRectF(17, 11, 30, 24), 0, 180 * 16);
    return pm;
}

QPixmap logo()
{
    QPixmap pm(120, 36);
    // The transparent fill lets the dialog show through outside the rounded corners.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1F, 0x3F, 0x7F));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 120, 36), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(12);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Tervion"));
    return pm;
}

// Keeps the label's inherited font family and size and only sets bold.
QLabel* bold(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

AuthorBox::AuthorBox(const HelpAddresses& addresses, QWidget* parent)
    : QDialog(parent)
    , m_addresses(addresses)
{
    setObjectName(QStringLiteral("autor"));
    setWindowTitle(QStringLiteral("O autorze:"));

    auto* portraits = new QHBoxLayout;
    auto* programmer = new QLabel(this);
    programmer->setObjectName(QStringLiteral("Image1"));
    // The two portraits differ only in shirt colour.
    programmer->setPixmap(portrait(QColor(0x2E, 0x6B, 0xB8)));
    programmer->setToolTip(QStringLiteral("podobizna programisty :))"));
    auto* artist = new QLabel(this);
    artist->setObjectName(QStringLiteral("Image2"));
    artist->setPixmap(portrait(QColor(0xB8, 0x4A, 0x2E)));
    artist->setToolTip(QStringLiteral(".. a to grafik .. ;)"));
    portraits->addWidget(programmer);
    portraits->addWidget(artist);
    portraits->addStretch(1);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image3"));
    m_logo->setPixmap(logo());
    m_logo->setToolTip(QStringLiteral("seria programów Tervion Software"));
    m_logo->setCursor(Qt::PointingHandCursor);
    // The hand cursor and the event filter make the logo act as a link to the maker page.
    m_logo->installEventFilter(this);
    portraits->addWidget(m_logo, 0, Qt::AlignTop);

    auto* version = new QVBoxLayout;
    version->addWidget(bold(QStringLiteral("wersja 4.1 PHP"), this));
    version->addWidget(new QLabel(QStringLiteral("kompilacja dla win32"), this));

    auto* credits = new QGridLayout;
    int row = 0;
    // Each credit gets one grid row. The index i names its buttons, so the first credit gets Mail1
    // and Www1. Only the first credit's mail button has the longer caption. An empty mail or page
    // means no button of that kind, and the stretch keeps the buttons to the left.
    for (int i = 0; i < m_addresses.credits.size(); ++i) {
        const HelpAddresses::Credit& c = m_addresses.credits[i];
        credits->addWidget(bold(c.heading, this), row, 0);
        credits->addWidget(new QLabel(c.name, this), row, 1);
        auto* buttons = new QHBoxLayout;
        if (!c.mail.isEmpty())
            buttons->addWidget(linkButton(QStringLiteral("Mail%1").arg(i + 1),
                                          i == 0 ? QStringLiteral("Skontaktuj się ...") : QStringLiteral("napisz ..."),
                                          c.mail, true));
        if (!c.page.isEmpty())
            buttons->addWidget(linkButton(QStringLiteral("Www%1").arg(i + 1), QStringLiteral("strona WWW"), c.page, false));
        buttons->addStretch(1);
        credits->addLayout(buttons, row, 2);
        ++row;
    }
    // The credit text is HTML-escaped before it is wrapped in underline tags, so any < or & in it
    // shows as text and not as markup.
    m_iconCredit = new QLabel(QStringLiteral("<u>") + m_addresses.iconCredit.toHtmlEscaped() + QStringLiteral("</u>"), this);
    m_iconCredit->setObjectName(QStringLiteral("IconCredit"));
    m_iconCredit->setCursor(Qt::PointingHandCursor);
    m_iconCredit->installEventFilter(this);
    credits->addWidget(bold(QStringLiteral("Ikony:"), this), row, 0);
    // It spans columns 1 and 2 because this row has no buttons.
    credits->addWidget(m_iconCredit, row, 1, 1, 2);
    ++row;
    credits->addWidget(bold(QStringLiteral("Producent:"), this), row, 0);
    credits->addWidget(new QLabel(QStringLiteral("Tervion Software"), this), row, 1);
    auto* makerButtons = new QHBoxLayout;
    // The subject is appended as a mailto query. For example, "a@b" becomes
    // "a@b?subject=Kestrune".
    makerButtons->addWidget(linkButton(QStringLiteral("MailMaker"), QStringLiteral("ważne sprawy ..."),
                                       m_addresses.makerMail + QStringLiteral("?subject=Kestrune"), true));
    makerButtons->addWidget(linkButton(QStringLiteral("WwwMaker"), QStringLiteral("strona WWW"), m_addresses.maker, false));
    makerButtons->addStretch(1);
    credits->addLayout(makerButtons, row, 2);

    auto* testers = new QListWidget(this);
    testers->setObjectName(QStringLiteral("ListBox1"));
    testers->addItems(m_addresses.betaTesters);
    // The testers list is for display only: no selection, no focus, at most 80 pixels high.
    testers->setSelectionMode(QAbstractItemView::NoSelection);
    testers->setFocusPolicy(Qt::NoFocus);
    testers->setMaximumHeight(80);

    auto* ok = new QPushButton(Glyphs::dialogButton(1), QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(portraits);
    layout->addLayout(version);
    layout->addLayout(credits);
    layout->addWidget(bold(QStringLiteral("Beta testerzy:"), this));
    layout->addWidget(testers);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

QPushButton* AuthorBox::linkButton(const QString& name, const QString& caption, const QString& target, bool mail)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // These buttons are not auto-default, so a focused link button does not take Return.
    // keyPressEvent accepts the dialog instead.
    b->setAutoDefault(false);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The tooltip shows the raw target, so the user sees where a click leads.
    b->setToolTip(target);
    // The lambda captures target and mail by value, so it keeps no reference to the caller's
    // strings. Mail targets go to Shell::mail and all others to Shell::open.
    connectGuarded(b, &QPushButton::clicked, this, [target, mail](bool) {
        if (mail)
            Shell::mail(target);
        else
            Shell::open(target);
    });
    return b;
}

void AuthorBox::showEvent(QShowEvent* event)
{
    // The move comes after the base call and runs on every show. Example: with an available area
    // of 0,0 to 1920x1040 and a 400x500 box, the centres are (959,519) and (199,249), so the box
    // goes to (760,270). With no primary screen the box stays where it is.
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void AuthorBox::keyPressEvent(QKeyEvent* event)
{
    // All three keys accept rather than reject, so leaving with Escape also ends with the Accepted
    // result.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AuthorBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release is handled. Each of the two targets returns true, so the label
    // gets nothing more from that event, and any other event or object goes to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_logo) {
            runGuarded([this] { Shell::open(m_addresses.maker); });
            return true;
        }
        if (watched == m_iconCredit) {
            runGuarded([this] { Shell::open(m_addresses.iconMaker); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
