// The web engine module: the one place that links the browser engine. It
// holds no state of the program's (no settings, prompts or paths); the
// program reaches it through webview.h only.
#include "editor/webview/webview.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

class FilteredPage : public QWebEnginePage {
public:
    FilteredPage(QWebEngineProfile* profile, std::function<bool(const QUrl&, bool)> accept)
        : QWebEnginePage(profile)
        , m_accept(std::move(accept))
    {
    }

protected:
    // With no handler, every navigation is accepted. The navigation type is ignored; only the URL
    // and whether it is the main frame reach the handler.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !m_accept || m_accept(url, isMainFrame);
    }

private:
    std::function<bool(const QUrl&, bool)> m_accept;
};

class EngineView final : public WebView {
public:
    EngineView(QWidget* parent, const WebView::Options& options, WebView::Handlers handlers)
        : m_handlers(std::move(handlers))
    {
        // The view is the only object this class deletes. The page and the profile become its
        // children below, so deleting the view takes them along. The QPointer turns the delete
        // into a no-op if the parent widget destroyed the view first.
        m_view = new QWebEngineView(parent);
        // No name: off the record.
        auto* profile = new QWebEngineProfile;
        if (options.noCache) {
            profile->setHttpCacheType(QWebEngineProfile::NoCache);
            profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        }
        // The page keeps its own copy of acceptNavigation, taken from m_handlers.
        m_page = new FilteredPage(profile, m_handlers.acceptNavigation);
        // Children go in the order they came: the page before its profile.
        m_page->setParent(m_view);
        profile->setParent(m_view);
        m_view->setPage(m_page);
        // Each connection uses the view as its context, so it ends when the view is destroyed. A
        // handler left empty is simply skipped.
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
            if (m_handlers.loadFinished)
                m_handlers.loadFinished(ok);
        });
        QObject::connect(m_page, &QWebEnginePage::titleChanged, m_view, [this](const QString& title) {
            if (m_handlers.titleChanged)
                m_handlers.titleChanged(title);
        });
        QObject::connect(m_page, &QWebEnginePage::linkHovered, m_view, [this](const QString& url) {
            if (m_handlers.linkHovered)
                m_handlers.linkHovered(url);
        });
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             // A normal exit of the page's process is not reported. Crashed,
                             // killed and other abnormal exits pass their exit code on.
                             if (status != QWebEnginePage::NormalTerminationStatus && m_handlers.renderProcessDied)
                                 m_handlers.renderProcessDied(exitCode);
                         });
    }
    ~EngineView() override { delete m_view.data(); }

    QWidget* widget() override { return m_view; }
    void load(const QUrl& url) override { m_page->load(url); }
    void setContent(const QByteArray& data, const QString& mimeType, const QUrl& baseUrl) override
    {
        m_page->setContent(data, mimeType, baseUrl);
    }
    // url() and title() return empty values once the page is gone, instead of reaching a deleted
    // object.
    QUrl url() const override { return m_page ? m_page->url() : QUrl(); }
    QString title() const override { return m_page ? m_page->title() : QString(); }
    void clearHistory() override { m_page->history()->clear(); }
    void back() override { m_view->back(); }
    void forward() override { m_view->forward(); }
    void reload() override { m_view->reload(); }
    void stop() override { m_view->stop(); }

private:
    WebView::Handlers m_handlers;
    QPointer<QWebEngineView> m_view;
    QPointer<FilteredPage> m_page;
};

class EngineViewMaker final : public WebViewMaker {
public:
    // Switches Qt Quick to software drawing for the whole process. It takes effect only before the
    // first Qt Quick window is created, so it has to run before any view exists.
    void drawWithoutGl() override { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    std::unique_ptr<WebView> make(QWidget* parent, const WebView::Options& options,
                                  WebView::Handlers handlers) override
    {
        return std::make_unique<EngineView>(parent, options, std::move(handlers));
    }
};

} // namespace

// Exported with C linkage so the loader can resolve it by this plain name. The maker is a
// function-local static that lives as long as the module stays loaded. A caller built for another
// interface version gets null.
extern "C" Q_DECL_EXPORT WebViewMaker* kestrune_web_view_maker(int interfaceVersion)
{
    static EngineViewMaker maker;
    return interfaceVersion == kWebViewInterfaceVersion ? &maker : nullptr;
}
