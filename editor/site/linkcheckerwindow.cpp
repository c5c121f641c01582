/*
 * Lists the link values of the current document with a verdict for each, in a window with three
 * action buttons and a dock button. One button rebuilds the rows from the editor's text, one
 * checks them as files beside the saved document, and one runs RemoteLinkCheck over the same rows.
 * The remote check writes into m_rows by pointer and reports by index through rowChanged, so list
 * items and rows must stay in the same order. For that reason parse and both checks return early
 * while it runs.
 */
#include "editor/site/linkcheckerwindow.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* const kCaption = "Weryfikacja odnośników:";

} // namespace

LinkCheckerWindow::LinkCheckerWindow(EditorServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_services(services)
    , m_list(new QTreeWidget(this))
    // Drawn once: a run sets a picture per verdict.
    , m_foundIcon(Glyphs::icon(Glyphs::Glyph::Ok))
    , m_missingIcon(Glyphs::icon(Glyphs::Glyph::Cancel))
{
    setObjectName(QStringLiteral("verify"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setMinimumSize(364, 246);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    const struct {
        const char* name;
        const char* hint;
        Glyphs::Glyph glyph;
        void (LinkCheckerWindow::*slot)();
    } buttons[] = {
        {"SpeedButton2", "Pobierz liste z kodu ....", Glyphs::Glyph::Open, &LinkCheckerWindow::parse},
        {"SpeedButton1", "Sprawdź odnosniki lokalne...", Glyphs::Glyph::Verify, &LinkCheckerWindow::checkLocally},
        {"SpeedButton3", "Sprawdź odnosniki zdalne (http://)...", Glyphs::Glyph::Link, &LinkCheckerWindow::checkRemotely},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(Glyphs::icon(b.glyph));
        button->setAutoRaise(true);
        // The member pointer is called on this; the clicked signal's bool is dropped.
        connectGuarded(button, &QToolButton::clicked, this, [this, slot = b.slot](bool) { (this->*slot)(); });
        barLayout->addWidget(button);
        // Only these three buttons go into m_actions, so setRunning disables them while the dock
        // button stays usable during a run.
        m_actions << button;
    }
    auto* beta = new QLabel(QStringLiteral("narzędzie w wersji BETA"), bar);
    barLayout->addWidget(beta, 1, Qt::AlignCenter);
    auto* dock = new QToolButton(bar);
    dock->setObjectName(QStringLiteral("SpeedButton4"));
    dock->setToolTip(QStringLiteral("Zadokuj na dole okna"));
    dock->setIcon(Glyphs::icon(Glyphs::Glyph::Dock));
    dock->setAutoRaise(true);
    // With no dockRequested handler set, the button does nothing.
    connect(dock, &QToolButton::clicked, this, [this] {
        if (dockRequested)
            dockRequested();
    });
    barLayout->addWidget(dock);

    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Dokument:"), QStringLiteral("Wynik weryfikacji:")});
    m_list->setColumnWidth(0, 150);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    // An item rule takes the drawing of the item from the style, its selected
    // colours too: they are given back here, or the selected row shows no text.
    m_list->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(mid); }"
                                         "QTreeView::item:selected { background: palette(highlight);"
                                         " color: palette(highlighted-text); }"));
    connectGuarded(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { selectInDocument(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);

    // Verdicts arrive by row index from the remote check; finished enables the buttons again.
    connect(&m_remote, &RemoteLinkCheck::rowChanged, this, &LinkCheckerWindow::showRow);
    connect(&m_remote, &RemoteLinkCheck::finished, this, [this] { setRunning(false); });
}

LinkCheckerWindow::~LinkCheckerWindow() = default;

void LinkCheckerWindow::parse()
{
    // The remote check writes into the rows while it runs.
    if (m_remote.running())
        return;
    DocumentEditor* editor = m_services.CurrentEditor();
    // Without an editor the list is emptied; otherwise every new row reads "nie zweryfikowano"
    // with no picture.
    m_rows = editor ? listLinks(editor->utf8View()) : QList<LinkRow> {};
    showAll();
}

void LinkCheckerWindow::checkLocally()
{
    if (m_remote.running())
        return;
    const QString path = m_services.documentPath();
    // An unsaved document has no folder to resolve relative values against.
    if (path.isEmpty())
        throw std::runtime_error("Nie można ustalić folderu dokumentu, który nie został zapisany.");
    const QString folder = QFileInfo(path).absolutePath();
    for (LinkRow& row : m_rows)
        checkLocal(row, folder);
    showAll();
}

void LinkCheckerWindow::checkRemotely()
{
    // An empty list leaves nothing to check, so the question is not even asked.
    if (m_remote.running() || m_rows.isEmpty())
        return;
    if (!Prompt::instance().yesNo(this, QStringLiteral("Pytanie:"),
                                  QStringLiteral("Czy masz teraz połączenie z Internetem?")))
        return;
    // A nonsensical stored value would mean no wait at all, or none ever ending.
    const int timeout = m_services.store().readInteger(SettingsStore::LinkTimeoutKey, SettingsStore::DefaultLinkTimeoutMs);
    m_remote.setTimeoutMs(timeout > 0 ? timeout : SettingsStore::DefaultLinkTimeoutMs);
    // Buttons are disabled before the start, so no parse or second run can begin until finished
    // arrives.
    setRunning(true);
    m_remote.start(&m_rows);
}

void LinkCheckerWindow::setRunning(bool running)
{
    // While running, " weryfikacja" follows the caption.
    setWindowTitle(running ? QString::fromUtf8(kCaption) + QStringLiteral(" weryfikacja") : QString::fromUtf8(kCaption));
    for (QToolButton* b : m_actions)
        b->setEnabled(!running);
}

void LinkCheckerWindow::showAll()
{
    // Items are rebuilt in row order, so item i matches m_rows[i] as showRow expects.
    m_list->clear();
    for (const LinkRow& row : m_rows)
        new QTreeWidgetItem(m_list, {row.link, row.result});
    for (int i = 0; i < m_rows.size(); ++i)
        showRow(i);
}

void LinkCheckerWindow::showRow(int index)
{
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    // An index with no matching item or no matching row is skipped.
    if (!item || index >= m_rows.size())
        return;
    const LinkRow& row = m_rows[index];
    item->setText(1, row.result);
    // Found gets the OK glyph, Missing the cancel glyph, and None no icon.
    item->setIcon(0, row.picture == LinkRow::Found ? m_foundIcon : row.picture == LinkRow::Missing ? m_missingIcon
                                                                                                   : QIcon());
}

void LinkCheckerWindow::selectInDocument()
{
    QTreeWidgetItem* item = m_list->currentItem();
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!item || !editor)
        return;
    // The caret goes to the start first, so the search begins at the top of the document.
    editor->setCaret(0, 0);
    editor->find(item->text(0), {});
}

void LinkCheckerWindow::closeEvent(QCloseEvent* event)
{
    // Stopping first keeps further rows from starting. The close is refused only while a request
    // is under way, and a later close succeeds once that request has ended.
    m_remote.stop();
    if (m_remote.busy()) {
        Prompt::instance().info(this, QStringLiteral("Jeszcze moment, mistrzu/mistrzynio)!"),
                                QStringLiteral("Musisz poczekać na zakończenie weryfikacji bieżącego pliku, aby "
                                               "zamknąć okno."));
        event->ignore();
        return;
    }
    event->accept();
}
