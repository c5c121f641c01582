#pragma once

#include "editor/webview/webview.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

// Runs a script in the page and waits for its result (offscreen pages have
// nothing to click on, so tests act through the DOM).
inline QVariant runJs(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << script.toStdString();
    return result;
}

// The engine's page behind one of our views (the test links the engine; the
// program reaches it through WebView only).
inline QWebEnginePage* pageOf(WebView* view)
{
    auto* engineView = view ? qobject_cast<QWebEngineView*>(view->widget()) : nullptr;
    return engineView ? engineView->page() : nullptr;
}
