/*
 * Checks that window placement stored by an earlier build in the registry-style ini file comes
 * back, and that a store larger than IniFile::kMaxBytes is reported when the window reads its
 * placement. The first test copies a stored file, shows the window, and then looks up a check for
 * each value name the store holds. A name without a check fails the test, so each stored value
 * must have code that restores it.
 */
#include "pomrel/editingwindow.h"

#include "platform/core/inifile.h"
#include "platform/core/registrystore.h"
#include "platform/ui/errorbox.h"
#include "tests/support/kit.h"
#include "tests/support/toolargeini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>

// The placement an earlier pomrel stored must come back whole: a renamed
// toolbar or a key nobody reads any more would silently lose it.
TEST(PomrelStoredSettings, everyValueAnEarlierVersionStoredComesBack)
{
    const QString fixture = Kit::sourceDir() + QStringLiteral("/tests/pomrel/fixtures/registry.ini");
    // QFile::copy does not overwrite an existing file, so the old store is removed first.
    QFile::remove(Kit::registryPath());
    ASSERT_TRUE(QFile::copy(fixture, Kit::registryPath()));

    EditingWindow::Options options;
    options.registryPath = Kit::registryPath();
    options.programName = QStringLiteral("pomrel");
    options.titleIntervalMs = 0;
    EditingWindow window(options);
    window.show();

    const QString key = QStringLiteral("Software\\pomrel");
    const std::map<QString, std::function<void(const QByteArray&)>> checks {
        {QStringLiteral("geometry"),
         [&](const QByteArray& stored) {
             // The stored size is 700 by 460, and saving the geometry again must give exactly the
             // stored bytes.
             EXPECT_EQ(window.size(), QSize(700, 460));
             EXPECT_EQ(window.saveGeometry(), stored);
         }},
        {QStringLiteral("layout"),
         [&](const QByteArray& stored) {
             auto* toolbar = window.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
             ASSERT_NE(toolbar, nullptr) << "the stored toolbar has no window to go back to";
             EXPECT_EQ(window.toolBarArea(toolbar), Qt::LeftToolBarArea);
             EXPECT_TRUE(toolbar->isVisible());
             // The state finds the toolbar by its name (UTF-16 big-endian in the state).
             EXPECT_TRUE(stored.contains(QByteArray("\0T\0o\0o\0l\0B\0a\0r\0"
                                                    "1",
                                                    16)));
         }},
    };
    const RegistryStore store(QStringLiteral("pomrel"), Kit::registryPath());
    const QStringList names = store.valueNames(key);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto check = checks.find(name);
        if (check == checks.end()) {
            ADD_FAILURE() << "stored value nothing restores: " << name.toStdString();
            continue;
        }
        // The store keeps each value as base64 text; the check receives the decoded bytes.
        check->second(QByteArray::fromBase64(store.readString(key, name).toLatin1()));
    }
}

TEST(PomrelStoredSettings, aSettingsStorePastTheIniBoundIsToldWhenThePlacementIsRead)
{
    // The store is made one byte over the limit, as the size check at the end confirms.
    Kit::makeTooLargeIni(Kit::registryPath());
    EditingWindow::Options options;
    options.registryPath = Kit::registryPath();
    options.programName = QStringLiteral("pomrel");
    options.titleIntervalMs = 0;
    EditingWindow window(options);
    // The expected error box is queued before show() because the placement is read when the window
    // is shown.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, Kit::registryPath() + QStringLiteral(" jest za duży"));
    window.show();
    // An empty queue means the expected box was shown and answered.
    EXPECT_TRUE(Kit::prompt().pending().isEmpty());
    // The oversized file is left at its size, neither truncated nor rewritten.
    EXPECT_EQ(QFileInfo(Kit::registryPath()).size(), IniFile::kMaxBytes + 1);
    QFile::remove(Kit::registryPath());
}
