#pragma once

#include "editor/webview/webview.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QToolButton;

// The one help window: shows pages of dane/pomoc by name and the
// additional tools; links holding "!doc_ins:" on our own pages insert their
// text into the current document. Closing only hides it.
class HelpBrowser : public QWidget {
    Q_OBJECT
public:
    using InsertFn = std::function<void(const QString&)>;

    explicit HelpBrowser(QWidget* parent = nullptr);
    ~HelpBrowser() override;

    // Where the insert links' text goes (the main window's InsertText).
    void setInsertText(InsertFn insert) { m_insert = std::move(insert); }

    // Shows the window with a page of dane/pomoc, or nohelp.htm for a
    // missing one.
    void load(const QString& page);
    // Shows a path or address as it is (a missing file gets the browser's
    // own error page).
    void DisplayHTML(const QString& pathOrUrl);
    // An additional tool: the button panel is hidden until the window is
    // closed once.
    void showTool(const QString& path);

    // The browser, made (and the web engine loaded) on first use so that
    // start-up stays quick; null when the engine cannot be loaded.
    WebView* browser();
    bool hasBrowser() const { return m_view != nullptr; }
    // The page asked for last (a file path or an address).
    QUrl shownUrl() const { return m_shown; }
    // Docked: a page of the main window rather than a window of its own.
    bool docked() const { return !isWindow(); }

public slots:
    void showContents();
    void closeWindow();

signals:
    // A load finished (tests wait on it).
    void pageLoaded(bool ok);
    // The dock button: floating, the window asks to be docked; docked, to float.
    void dockRequested();
    // Closed while docked: its page goes and the window floats, hidden.
    void closedWhileDocked();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void titleChanged();
    // From the page: false cancels the navigation.
    bool acceptsNavigation(const QUrl& url, bool mainFrame);
    void navigate(const QUrl& url);
    // Floating: shown and raised; docked: its page comes to the front.
    void present();

    InsertFn m_insert;
    std::unique_ptr<WebView> m_view;
    QWidget* m_buttonPanel = nullptr;
    QPushButton* m_contentsButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QToolButton* m_dockButton = nullptr;
    QUrl m_shown;
    QUrl m_loaded; // the page of the last finished load
};
