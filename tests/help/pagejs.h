#pragma once

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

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
