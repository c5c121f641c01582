/*
 * Implements Thelp, a help window built directly on Qt WebEngine: a button panel plus a view, page
 * and off-the-record profile made on first navigation. HelpPage sends every navigation request to
 * WebBrowser1BeforeNavigate2. That method applies HelpLinks::decide, defers marker insertions, and
 * runs links to tool files through navigate so they are read as HTML. m_loaded, set when a load
 * finishes, decides whether the page on screen counts as our own. Unlike HelpBrowser, it has no
 * docking.
 */
#include "editor/help/helpfr.h"

#include "editor/help/helplinks.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

// Exists to forward acceptNavigationRequest to its owner. The owner is also its QObject parent, so
// the stored pointer is valid for as long as the page exists.
class HelpPage : public QWebEnginePage {
public:
    HelpPage(QWebEngineProfile* profile, Thelp* owner)
        : QWebEnginePage(profile, owner)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return m_owner->WebBrowser1BeforeNavigate2(url, isMainFrame);
    }

private:
    Thelp* m_owner;
};

namespace {

bool isToolFile(const QUrl& url)
{
    return url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".ttml"), Qt::CaseInsensitive)
        && QFileInfo(url.toLocalFile()).isFile();
}

QUrl toUrl(const QString& pathOrUrl)
{
    const QUrl url(pathOrUrl);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}

} // namespace

Thelp::Thelp(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Pomoc:"));
    resize(327, 347);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button1 = new QPushButton(QStringLiteral("&Menu"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    Button2 = new QPushButton(QStringLiteral("&Zamknij"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);

    connectGuarded(Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this](bool) { Button2Click(); });
}

// Deleted by hand in this order because, left as children of this widget, they would be destroyed
// in the order they were added: profile first. The view goes before the page it shows.
Thelp::~Thelp()
{
    // A page must go before its profile.
    delete m_view;
    delete m_page;
    delete m_profile;
}

QWebEngineView* Thelp::WebBrowser1()
{
    if (m_view)
        return m_view;
    // No name: off the record, nothing kept on disk between runs.
    m_profile = new QWebEngineProfile(this);
    // No HTTP cache and no stored cookies, so nothing from one run carries into the next.
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_page = new HelpPage(m_profile, this);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    m_view->setPage(m_page);
    connect(m_page, &QWebEnginePage::titleChanged, this, [this] { WebBrowser1TitleChange(); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loaded = m_page->url();
        // No history: the pages are reached by name, never by going back.
        m_page->history()->clear();
        emit pageLoaded(ok);
    });
    // The view goes above the button panel and takes all spare height.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_view, 1);
    return m_view;
}

void Thelp::load(const QString& page)
{
    show();
    raise();
    DisplayHTML(HelpLinks::resolvePage(page));
}

void Thelp::DisplayHTML(const QString& pathOrUrl)
{
    navigate(toUrl(pathOrUrl));
}

void Thelp::showTool(const QString& path)
{
    Panel1->setVisible(false);
    show();
    raise();
    DisplayHTML(path);
}

void Thelp::navigate(const QUrl& url)
{
    // Called for its side effect: it makes m_page on first use, which the lines below need.
    WebBrowser1();
    m_shown = url;
    if (isToolFile(url)) {
        // The browser takes ".ttml" for timed text; ours are HTML pages.
        QString error;
        if (const auto bytes = TextFile::readBytes(url.toLocalFile(), &error)) {
            m_page->setContent(*bytes, QStringLiteral("text/html"), url);
            return;
        }
    }
    m_page->setUrl(url);
}

bool Thelp::WebBrowser1BeforeNavigate2(const QUrl& url, bool mainFrame)
{
    // The page on screen must be ours both as last loaded and as the browser
    // reports it now, so a page still showing while ours is on its way
    // cannot pass for it.
    const QUrl current = HelpLinks::isOwnPage(m_loaded) ? m_page->url() : QUrl();
    // When the page is not our own, current is empty, so marker links are cancelled rather than
    // inserted.
    const HelpLinks::Decision d = HelpLinks::decide(url, mainFrame, current);
    switch (d.action) {
    case HelpLinks::Decision::Insert:
        // After the browser's call returns: inserting may ask a question.
        QTimer::singleShot(0, this, [this, text = d.text] {
            if (m_insert)
                runGuarded([&] { m_insert(text); });
        });
        return false;
    case HelpLinks::Decision::Cancel:
        return false;
    case HelpLinks::Decision::Open:
        break;
    }
    // A link from our page to another tool file is cancelled and re-run through navigate on the
    // next turn so it is read as HTML. The url != m_shown test lets navigate's own load of that
    // address pass.
    if (mainFrame && isToolFile(url) && url != m_shown && HelpLinks::isOwnPage(current)) {
        QTimer::singleShot(0, this, [this, url] { navigate(url); });
        return false;
    }
    return true;
}

void Thelp::WebBrowser1TitleChange() { setWindowTitle(QStringLiteral("Pomoc programu Kestrune")); }

void Thelp::Button1Click() { load(QStringLiteral("pomoc.html")); }

void Thelp::Button2Click() { close(); }

// Brings back the button panel that showTool hid, so the next page opens with it.
void Thelp::closeEvent(QCloseEvent* event)
{
    Panel1->setVisible(true);
    event->accept();
}
