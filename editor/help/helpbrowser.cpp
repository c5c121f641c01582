/*
 * Implements the help window as a tool window with a button panel; its web view is made only on
 * first navigation, through the web engine wrapper. load and showTool resolve a page or path,
 * present the window (floating, or as its tab when docked) and navigate. navigate records the
 * requested address in m_shown and reads .ttml tool files as HTML by hand. The navigation hook
 * sends every request through HelpLinks::decide. m_loaded, which is set only when a load finishes,
 * decides whether the page on screen counts as our own.
 */
#include "editor/help/helpbrowser.h"

#include "editor/help/helplinks.h"
#include "editor/services/glyphs.h"
#include "editor/webview/webengine.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
namespace {

// Matches local, existing regular files whose names end in .ttml in any letter case; a missing
// file or a remote address does not match.
bool isToolFile(const QUrl& url)
{
    return url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".ttml"), Qt::CaseInsensitive)
        && QFileInfo(url.toLocalFile()).isFile();
}

// A scheme longer than one letter marks an address. A one-letter scheme, as in "C:/dane/x.htm", is
// a drive letter, so that string, like a relative path, becomes a file URL of its absolute path.
QUrl toUrl(const QString& pathOrUrl)
{
    const QUrl url(pathOrUrl);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Pomoc:"));
    resize(327, 347);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("Panel1"));
    m_contentsButton = new QPushButton(QStringLiteral("&Menu"), m_buttonPanel);
    m_contentsButton->setObjectName(QStringLiteral("Button1"));
    QFont bold = m_contentsButton->font();
    bold.setBold(true);
    m_contentsButton->setFont(bold);
    m_closeButton = new QPushButton(QStringLiteral("&Zamknij"), m_buttonPanel);
    m_closeButton->setObjectName(QStringLiteral("Button2"));
    m_dockButton = new QToolButton(m_buttonPanel);
    m_dockButton->setObjectName(QStringLiteral("dockButton"));
    m_dockButton->setIcon(Glyphs::icon(Glyphs::Glyph::Dock));
    m_dockButton->setAutoRaise(true);
    m_dockButton->setToolTip(QStringLiteral("Zadokuj na palecie zasobów"));
    auto* buttons = new QHBoxLayout(m_buttonPanel);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addWidget(m_contentsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_dockButton);
    buttons->addWidget(m_closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_buttonPanel);

    connectGuarded(m_contentsButton, &QPushButton::clicked, this, [this](bool) { showContents(); });
    connectGuarded(m_closeButton, &QPushButton::clicked, this, [this](bool) { closeWindow(); });
    connectGuarded(m_dockButton, &QToolButton::clicked, this, [this](bool) { emit dockRequested(); });
}

HelpBrowser::~HelpBrowser() = default;

// The view is made once and kept. If making it fails, the error is shown and null is returned;
// m_view stays null, so the next call tries again.
WebView* HelpBrowser::browser()
{
    if (m_view)
        return m_view.get();
    WebView::Handlers handlers;
    handlers.acceptNavigation = [this](const QUrl& url, bool mainFrame) { return acceptsNavigation(url, mainFrame); };
    handlers.titleChanged = [this](const QString&) { titleChanged(); };
    handlers.loadFinished = [this](bool ok) {
        // m_loaded follows finished loads only, so acceptsNavigation can tell our page apart from
        // one still on its way.
        m_loaded = m_view->url();
        // No history: the pages are reached by name, never by going back.
        m_view->clearHistory();
        emit pageLoaded(ok);
    };
    // A dead page process takes only this window's page with it; the
    // program and its documents go on.
    handlers.renderProcessDied = [this](int exitCode) {
        Prompt::instance().error(this, QStringLiteral("Pomoc"),
                                 QStringLiteral("Przeglądarka okna pomocy przestała działać (kod %1).\r"
                                                "Otwarte dokumenty pozostają bez zmian; strona zostanie wczytana ponownie przy następnym otwarciu pomocy.")
                                     .arg(exitCode));
        // With m_loaded cleared, the page no longer counts as our own, so marker links are
        // cancelled until a new load finishes.
        m_loaded = QUrl();
    };
    QString error;
    m_view = WebEngine::makeView(this, WebView::Options {.noCache = true}, std::move(handlers), &error);
    if (!m_view) {
        Prompt::instance().error(this, QStringLiteral("Pomoc"),
                                 QStringLiteral("Nie można uruchomić przeglądarki okna pomocy.\r") + error);
        return nullptr;
    }
    m_view->widget()->setObjectName(QStringLiteral("WebBrowser1"));
    // The view goes above the button panel, at index 0, and takes all spare height (stretch 1).
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_view->widget(), 1);
    return m_view.get();
}

void HelpBrowser::load(const QString& page)
{
    present();
    DisplayHTML(HelpLinks::resolvePage(page));
}

void HelpBrowser::DisplayHTML(const QString& pathOrUrl)
{
    navigate(toUrl(pathOrUrl));
}

void HelpBrowser::showTool(const QString& path)
{
    m_buttonPanel->setVisible(false);
    present();
    DisplayHTML(path);
}

void HelpBrowser::present()
{
    // Walks up the parents to the tab widget that holds this window; if none is found, the window
    // is shown and raised as if floating.
    if (docked()) {
        for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
            if (auto* pages = qobject_cast<QTabWidget*>(p); pages && pages->indexOf(this) >= 0) {
                pages->show();
                pages->setCurrentWidget(this);
                return;
            }
        }
    }
    show();
    raise();
}

void HelpBrowser::navigate(const QUrl& url)
{
    // Without a browser the request is dropped and m_shown keeps its old value.
    if (!browser())
        return;
    m_shown = url;
    if (isToolFile(url)) {
        // The browser takes ".ttml" for timed text; ours are HTML pages.
        QString error;
        // If the file cannot be read, control falls through to a plain load and the browser
        // handles the file itself.
        if (const auto bytes = TextFile::readBytes(url.toLocalFile(), &error)) {
            m_view->setContent(*bytes, QStringLiteral("text/html"), url);
            return;
        }
    }
    m_view->load(url);
}

bool HelpBrowser::acceptsNavigation(const QUrl& url, bool mainFrame)
{
    // The page on screen must be ours both as last loaded and as the browser
    // reports it now, so a page still showing while ours is on its way
    // cannot pass for it.
    const QUrl current = HelpLinks::isOwnPage(m_loaded) ? m_view->url() : QUrl();
    // When the page is not our own, current is empty, so decide cancels every marker link instead
    // of inserting it.
    const HelpLinks::Decision d = HelpLinks::decide(url, mainFrame, current);
    switch (d.action) {
    case HelpLinks::Decision::Insert:
        // After the browser's call returns: inserting may ask a question.
        QTimer::singleShot(0, this, [this, text = d.text] {
            // If no insert callback was set, the text is dropped.
            if (m_insert)
                runGuarded([&] { m_insert(text); });
        });
        return false;
    case HelpLinks::Decision::Cancel:
        return false;
    case HelpLinks::Decision::Open:
        break;
    }
    // A link from our page to another tool file is cancelled here and run through navigate on the
    // next event-loop turn, so the file is read as HTML. The url != m_shown test lets through the
    // load that navigate has just started for the same address; without it that load would be
    // caught again.
    if (mainFrame && isToolFile(url) && url != m_shown && HelpLinks::isOwnPage(current)) {
        QTimer::singleShot(0, this, [this, url] { navigate(url); });
        return false;
    }
    return true;
}

void HelpBrowser::titleChanged() { setWindowTitle(QStringLiteral("Pomoc programu Kestrune")); }

void HelpBrowser::showContents() { load(QStringLiteral("pomoc.html")); }

void HelpBrowser::closeWindow() { close(); }

// Restores the button panel hidden by showTool. When docked, it also tells the main window to take
// the page away.
void HelpBrowser::closeEvent(QCloseEvent* event)
{
    m_buttonPanel->setVisible(true);
    event->accept();
    if (docked())
        emit closedWhileDocked();
}

bool HelpBrowser::event(QEvent* event)
{
    // Docking and undocking reparent the window, so the dock button's tooltip is updated on each
    // parent change.
    if (event->type() == QEvent::ParentChange)
        m_dockButton->setToolTip(docked() ? QStringLiteral("Odłącz od palety zasobów")
                                          : QStringLiteral("Zadokuj na palecie zasobów"));
    return QWidget::event(event);
}
