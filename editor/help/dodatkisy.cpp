/*
 * Builds a fixed-size dialog that lists every .ttml file in the data folder "dodatkowe", sorted by
 * name. On run or double-click it hands the selected file's path to the help window. The list
 * shows each name through HelpLinks::toolName, and Button1Click rebuilds the path by appending
 * ".ttml", so the two must stay inverse. The underlined label acts as a link: an event filter
 * turns a left-button release on it into opening the updates address.
 */
#include "editor/help/dodatkisy.h"

#include "editor/help/helpfr.h"
#include "editor/help/helplinks.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/shell.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

Taddform::Taddform(Thelp* help, const HelpAddresses& addresses, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_help(help)
    , m_addresses(addresses)
{
    setObjectName(QStringLiteral("addform"));
    setWindowTitle(QStringLiteral("Dodatkowe narzędzia:"));
    setFixedSize(199, 348);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Button1 = new QPushButton(QStringLiteral("&Uruchom"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Label1 = new QLabel(QStringLiteral("<u>Nowe narzędzia ...</u>"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    // A label has no click signal; the event filter below supplies one.
    Label1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(Label1);
    layout->addWidget(Button1);

    // Sorted by name: the file system's own order differs between systems.
    const QStringList files = QDir(DataPaths::data(QStringLiteral("dodatkowe")))
                                  .entryList({QStringLiteral("*.ttml")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        ListBox1->addItem(HelpLinks::toolName(f));

    connectGuarded(Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(); });
    connectGuarded(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Button1Click(); });
}

void Taddform::Button1Click()
{
    // The tool runs only when an item is both current and selected and a help window exists; the
    // dialog closes either way. Example: the file "kolory.ttml" is listed as "kolory" and opens as
    // dodatkowe/kolory.ttml.
    if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected() && m_help)
        m_help->showTool(DataPaths::data(QStringLiteral("dodatkowe/")) + item->text() + QStringLiteral(".ttml"));
    accept();
}

void Taddform::Label1Click() { Shell::open(m_addresses.updates); }

bool Taddform::eventFilter(QObject* watched, QEvent* event)
{
    // Only left-button releases on the label are consumed (returning true keeps them from the
    // label); every other event gets the default handling.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        runGuarded([this] { Label1Click(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
