// What an earlier sitepush stored (its window's place, the toolbar's place,
// the maker's address and the connection book) comes back in this build.
// The files under fixtures/stored were written by that version.
#include "ftp/common/connectionbook.h"
#include "ftp/sitepush/sitepushwindow.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/registrystore.h"
#include "platform/core/secretbox.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/toolargeini.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The registry group holding the window's placement and layout; its last section must equal the
// window's object name.
const QString kGroup = QStringLiteral("Software\\Tervion Software\\sitepush\\frm_mainfrm");

// Fixtures are read from the source tree, not from the build folder.
QString fixture(const QString& name) { return Kit::sourceDir() + QStringLiteral("/tests/ftp/fixtures/stored/") + name; }

bool copyFixture(const QString& name, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // Any old copy is removed first, since QFile::copy does not overwrite an existing file.
    QFile::remove(to);
    // QFile::copy carries over the source's permissions, which may be read-only; owner read and
    // write lets the window write its settings back on close.
    return QFile::copy(fixture(name), to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(StoredSettings, whatAnEarlierSitepushStoredComesBack)
{
    Kit::freshProgramDir();
    SitepushSettings settings;
    settings.registryPath = Kit::registryPath();
    settings.keyPath = Kit::tempDir() + QStringLiteral("/config/secret.key");
    ASSERT_TRUE(copyFixture(QStringLiteral("registry.ini"), settings.registryPath));
    ASSERT_TRUE(copyFixture(QStringLiteral("secret.key"), settings.keyPath));
    // All three files must be in place before the window is built, because it reads them when it
    // is created.
    ASSERT_TRUE(copyFixture(QStringLiteral("ftp_config.ini"), DataPaths::under(QStringLiteral("dane\\ftp_config.ini"))));
    const RegistryStore stored(QStringLiteral("sitepush"), settings.registryPath);
    // The layout is stored as base64 text and decoded to bytes comparable with saveState; an empty
    // result means the value was missing.
    const QByteArray layout = QByteArray::fromBase64(stored.readString(kGroup, QStringLiteral("layout")).toLatin1());
    ASSERT_FALSE(layout.isEmpty());

    auto window = std::make_unique<SitepushWindow>(settings);
    // The placement group is keyed on the window's name, the layout on the toolbar's.
    EXPECT_EQ(window->objectName(), kGroup.section(u'\\', -1));
    ASSERT_NE(window->findChild<QToolBar*>(QStringLiteral("ToolBar1")), nullptr)
        << "the stored layout names a toolbar this window does not have";
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The expected rectangle is the placement held in the registry fixture.
    EXPECT_EQ(window->geometry(), QRect(60, 70, 870, 640));
    // Version 1 must be the one the layout was saved with, or Qt's restoreState would refuse it
    // and the toolbar would stay where it was.
    EXPECT_EQ(window->saveState(1), layout) << "a stored toolbar place did not come back";

    // The maker's address shows in the about box.
    Modal::queue(QStringLiteral("about"), [](QDialog* d) {
        EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("Label4"))->text().contains(QStringLiteral("https://example.org/tervion/")));
        d->accept();
    });
    // The about handler was queued first, so it answers the dialog opened here and accepts it.
    window->showAbout();

    // The connection book, its protected passwords included.
    ConnectionBook& book = window->connectionBook();
    // Both names must come back in this order, the non-ASCII one intact.
    ASSERT_EQ(book.names(), QStringList({QStringLiteral("Mój serwer"), QStringLiteral("drugi")}));
    const ConnectionEntry first = book.read(QStringLiteral("Mój serwer"));
    EXPECT_EQ(first.host, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(first.port, 2121);
    EXPECT_EQ(first.user, QStringLiteral("jan"));
    // The protected password is decoded with the copied secret.key.
    EXPECT_EQ(first.password, QStringLiteral("tajne hasło"));
    EXPECT_EQ(first.dir, QStringLiteral("/public_html/"));
    EXPECT_TRUE(first.passive);
    const ConnectionEntry second = book.read(QStringLiteral("drugi"));
    EXPECT_EQ(second.host, QStringLiteral("192.0.2.7"));
    EXPECT_EQ(second.port, 21);
    EXPECT_EQ(second.user, QStringLiteral("anonymous"));
    EXPECT_EQ(second.password, QStringLiteral("a@b.c"));
    EXPECT_EQ(second.dir, QString());
    EXPECT_FALSE(second.passive);

    // Closing writes the same place back under the same keys.
    window->close();
    // The registry is reopened only after the window is gone, so it sees what closing wrote.
    window.reset();
    const RegistryStore after(QStringLiteral("sitepush"), settings.registryPath);
    EXPECT_EQ(QByteArray::fromBase64(after.readString(kGroup, QStringLiteral("layout")).toLatin1()), layout);
    // The same value names show that no key was added or dropped.
    EXPECT_EQ(after.valueNames(kGroup), stored.valueNames(kGroup));
}

} // namespace

namespace {

TEST(StoredSettings, aSettingsStoreOrConnectionBookPastTheIniBoundIsToldWhenTheWindowReadsIt)
{
    // Each case makes one of the two files the window reads at creation too large.
    const struct {
        const char* what;
        bool store;
    } cases[] = {{"the settings store", true}, {"the connection book", false}};
    for (const auto& c : cases) {
        Kit::freshProgramDir();
        SitepushSettings settings;
        settings.registryPath = Kit::registryPath();
        settings.keyPath = Kit::tempDir() + QStringLiteral("/config/secret.key");
        const QString path = c.store ? settings.registryPath : DataPaths::under(QStringLiteral("dane\\ftp_config.ini"));
        // Per the size check below, the file ends one byte past IniFile::kMaxBytes.
        Kit::makeTooLargeIni(path);
        // The expected error box is set up before construction because the window reads the file
        // while it is being built; its text names the path.
        Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, path + QStringLiteral(" jest za duży"));
        auto window = std::make_unique<SitepushWindow>(settings);
        // An empty pending list means the expected prompt was shown during construction.
        EXPECT_TRUE(Kit::prompt().pending().isEmpty()) << c.what;
        window.reset();
        // The oversized file keeps its size, so destroying the window neither truncated nor
        // rewrote it.
        EXPECT_EQ(QFileInfo(path).size(), IniFile::kMaxBytes + 1) << c.what;
        // The file is removed so it does not carry into the next case.
        QFile::remove(path);
    }
}

} // namespace
