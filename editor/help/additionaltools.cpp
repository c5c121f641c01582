/*
 * A fixed-size dialog lists the .ttml files in the data folder's dodatkowe subfolder. On Run or a
 * double click it shows the selected one in the help browser and closes. Each list entry is
 * HelpLinks::toolName of a file name, and runTool rebuilds the path from the shown text plus
 * ".ttml", so the file is found only when toolName returns the file name without that extension.
 * The underlined label works as a link: eventFilter turns a left-click release on it into opening
 * the updates address.
 */
#include "editor/help/additionaltools.h"

#include "editor/help/helpbrowser.h"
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

AdditionalToolsDialog::AdditionalToolsDialog(HelpBrowser* help, const HelpAddresses& addresses, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_help(help)
    , m_addresses(addresses)
{
    setObjectName(QStringLiteral("addform"));
    setWindowTitle(QStringLiteral("Dodatkowe narzędzia:"));
    // The fixed 199 by 348 size goes with the MSWindowsFixedSizeDialogHint flag above, so the user
    // cannot resize the dialog.
    setFixedSize(199, 348);

    m_toolList = new QListWidget(this);
    m_toolList->setObjectName(QStringLiteral("ListBox1"));
    m_runButton = new QPushButton(QStringLiteral("&Uruchom"), this);
    m_runButton->setObjectName(QStringLiteral("Button1"));
    m_runButton->setDefault(true);
    m_newToolsLink = new QLabel(QStringLiteral("<u>Nowe narzędzia ...</u>"), this);
    m_newToolsLink->setObjectName(QStringLiteral("Label1"));
    m_newToolsLink->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter watches this one for a left-button release.
    m_newToolsLink->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolList, 1);
    layout->addWidget(m_newToolsLink);
    layout->addWidget(m_runButton);

    // Sorted by name: the file system's own order differs between systems.
    const QStringList files = QDir(DataPaths::data(QStringLiteral("dodatkowe")))
                                  .entryList({QStringLiteral("*.ttml")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        m_toolList->addItem(HelpLinks::toolName(f));

    // The button and a double click both go through runTool, which closes the dialog even when
    // nothing was run.
    connectGuarded(m_runButton, &QPushButton::clicked, this, [this](bool) { runTool(); });
    connectGuarded(m_toolList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { runTool(); });
}

void AdditionalToolsDialog::runTool()
{
    // A tool runs only when an item is current and also selected and a help browser was given. For
    // example, item "tabele" opens <data>/dodatkowe/tabele.ttml. In every other case nothing is
    // shown, but the dialog is still accepted below.
    if (QListWidgetItem* item = m_toolList->currentItem(); item && item->isSelected() && m_help)
        m_help->showTool(DataPaths::data(QStringLiteral("dodatkowe/")) + item->text() + QStringLiteral(".ttml"));
    accept();
}

void AdditionalToolsDialog::openNewTools() { Shell::open(m_addresses.updates); }

bool AdditionalToolsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the link label is handled. Returning true consumes it, and
    // every other event falls through to QDialog.
    if (watched == m_newToolsLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        runGuarded([this] { openNewTools(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
