#pragma once

// The program's own interface to a browser view. The web engine behind it
// lives in a module the program opens on first use (webengine.h), so that
// starting the program loads no browser; this header is all the two share,
// and holds no code of its own.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

class WebView {
public:
    struct Options {
        // No HTTP cache and no cookies kept (the profile is off the record
        // either way: nothing stays on disk between runs).
        bool noCache = false;
    };
    struct Handlers {
        // Every navigation asks first; false cancels it. None: all go.
        std::function<bool(const QUrl& url, bool mainFrame)> acceptNavigation;
        std::function<void(bool ok)> loadFinished;
        std::function<void(const QString& title)> titleChanged;
        std::function<void(const QString& url)> linkHovered;
        // The page's process ended other than normally.
        std::function<void(int exitCode)> renderProcessDied;
    };

    virtual ~WebView() = default;
    // The view, a child of the parent it was made for.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setContent(const QByteArray& data, const QString& mimeType, const QUrl& baseUrl) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void clearHistory() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
};

// The module's one object.
class WebViewMaker {
public:
    virtual ~WebViewMaker() = default;
    // Called before the first view when GL is missing or only a software
    // rasteriser: the pages are then drawn by the processor, without GL.
    virtual void drawWithoutGl() = 0;
    virtual std::unique_ptr<WebView> make(QWidget* parent, const WebView::Options& options,
                                          WebView::Handlers handlers)
        = 0;
};

// What the module exports, by this name; null when its interface is not
// the one asked for.
#define KESTRUNE_WEB_VIEW_MAKER "kestrune_web_view_maker"
inline constexpr int kWebViewInterfaceVersion = 2;
using WebViewMakerEntry = WebViewMaker* (*)(int interfaceVersion);
