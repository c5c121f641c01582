#include "gifweave/aboutdialog.h"
#include "gifweave/programtitle.h"

#include "gifweave/toolbarglyphs.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSysInfo>
#include <QToolButton>

namespace SystemInfo {

// Trimmed so that an empty product name or kernel field leaves no stray spaces at the ends.
QString systemText()
{
    return (QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelType() + QLatin1Char(' ')
            + QSysInfo::kernelVersion())
        .trimmed();
}

// Lines are whitespace-collapsed and split on spaces, so "MemTotal:   16384000 kB" gives
// ["MemTotal:", "16384000", "kB"] and the number is the second part. Lines with fewer than two
// parts are skipped, and a later duplicate key overwrites an earlier one.
bool memory(const QByteArray& meminfo, qint64& totalKb, int& percentInUse)
{
    qint64 total = -1;
    qint64 available = -1;
    for (const QByteArray& line : meminfo.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            total = parts[1].toLongLong();
        else if (parts[0] == "MemAvailable:")
            available = parts[1].toLongLong();
    }
    // A total of zero would divide by zero below. Available memory above the total would give a
    // negative percentage. A missing key leaves -1, which fails these checks. The outputs are left
    // untouched when false is returned.
    if (total <= 0 || available < 0 || available > total)
        return false;
    totalKb = total;
    // Integer percentage, rounded down: total 1000 and available 250 give 750 * 100 / 1000 = 75.
    percentInUse = int((total - available) * 100 / total);
    return true;
}

// A fixed US English locale gives comma grouping on every system: 16384000 becomes "16,384,000
// KB".
QString totalText(qint64 totalKb) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(totalKb) + QStringLiteral(" KB"); }

QString percentText(int percent) { return QString::number(percent) + QStringLiteral(" %"); }

} // namespace SystemInfo

namespace {

// Plain text format, so product names or system strings containing markup show literally instead
// of being rendered.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

AboutDialog::AboutDialog(const QString& productName, const QString& author, int major, int minor, int year,
                         QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About"));
    // Fixed positions, taller lines for today's fonts.
    setFixedSize(339, 151);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("FProgramIcon"));
    icon->setPixmap(ToolbarGlyphs::programIcon().pixmap(32, 32));
    icon->setGeometry(12, 8, 32, 32);
    label(this, "FProductName", productName, 60, 6, 205, 16);
    // The minor number is zero-padded to two digits: major 1, minor 1 gives "Version 1.01".
    label(this, "FProductVersion", QStringLiteral("Version %1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0')), 60, 23, 205, 16);
    label(this, "FYearLabel", QStringLiteral("Copyright © %1 %2").arg(year).arg(author), 60, 40, 273, 16);
    label(this, "FAuthorLabel", QString::fromUtf8(kGifweaveTitle), 60, 57, 273, 16);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(60, 81, 273, 2);
    label(this, "FSystemLabel", SystemInfo::systemText(), 60, 89, 269, 16);
    label(this, "FMemLabel", QStringLiteral("Physical memory:"), 60, 107, 130, 16);
    // The memory value labels start empty and are kept as members so showMemory can fill them
    // after construction.
    m_memSize = label(this, "FMemSize", QString(), 210, 107, 125, 16);
    label(this, "FPercentLabel", QStringLiteral("Memory in use:"), 60, 125, 130, 16);
    m_percent = label(this, "FPercent", QString(), 210, 125, 125, 16);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setGeometry(272, 6, 61, 25);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Memory is read once here; the figures do not update while the dialog stays open.
    showMemory();
}

void AboutDialog::showMemory()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    qint64 total = 0;
    int percent = 0;
    // Both labels are set only when the file opens and parses; otherwise both stay blank rather
    // than showing one figure.
    if (file.open(QIODevice::ReadOnly) && SystemInfo::memory(file.readAll(), total, percent)) {
        m_memSize->setText(SystemInfo::totalText(total));
        m_percent->setText(SystemInfo::percentText(percent));
    }
}

void AboutDialog::showAbout(const QString& productName, const QString& author, int major, int minor, int year,
                            QWidget* parent)
{
    // A stack object: it lives only for the modal run and is destroyed when Modal::exec returns.
    AboutDialog dialog(productName, author, major, minor, year, parent);
    Modal::exec(&dialog);
}

// Stays on top of other windows. AnimatorWindow creates it without a parent and shows it
// non-modally.
CreditsBox::CreditsBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("O programie:"));
    setFixedSize(393, 178);
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 377, 130);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(ToolbarGlyphs::programIcon().pixmap(32, 32));
    icon->setGeometry(20, 20, 32, 32);
    QLabel* title = label(this, "Label1", QStringLiteral("Filanda Gif Animation Tool"), 64, 16, 310, 26);
    QFont titleFont(QStringLiteral("Arial Black"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(64, 44, 310, 2);
    label(this, "Label2", QStringLiteral("Program:"), 64, 52, 70, 16);
    QLabel* member = label(this, "Label3", QStringLiteral("Członek programu Kestrune"), 136, 52, 240, 16);
    QFont bold = member->font();
    bold.setBold(true);
    member->setFont(bold);
    QLabel* credits = label(this, "Label4",
                            QStringLiteral("Kod programu oparto na kodzie dołączonym do biblioteki RX Library.\n"
                                           "Autorzy: zespół programu Kestrune."),
                            64, 74, 316, 58);
    credits->setWordWrap(true);
    credits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    close->setText(QStringLiteral("Zamknij"));
    close->setAutoRaise(true);
    close->setGeometry(300, 146, 85, 25);
    // Hides instead of closing, so the window that owns the box can show it again later.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
}
