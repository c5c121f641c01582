/*
 * Tests SettingsStore over a RegistryStore file at Kit::registryPath(). It covers the values read
 * when the keys are absent, a write, flush and re-read round trip together with the key names
 * found in the file text, and how stored integers turn into flags. Each check opens a new
 * RegistryStore on the path, so it sees what reached the file.
 */
#include "editor/services/settings.h"
#include "platform/core/datapaths.h"
#include "platform/core/registrystore.h"
#include "tests/support/kit.h"

#include <QFile>

TEST(SettingsStore, emptyStoreGivesTheDefaultsOfTheTable)
{
    RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
    const ProgramSettings s = SettingsStore(registry).read();
    // The default template is built from ProgramDir::get(), so it follows the program directory
    // rather than being a fixed absolute path.
    EXPECT_EQ(s.DefaultTemplate, ProgramDir::get() + QStringLiteral("/dane/szablony/Standard Kestrune.mtp"));
    EXPECT_EQ(s.PreviewHost, QString());
    EXPECT_EQ(s.ResourceFolder, QString());
    EXPECT_TRUE(s.PathRelative);
    EXPECT_TRUE(s.UnixSlashes);
    EXPECT_TRUE(s.CloseQuotes);
    EXPECT_TRUE(s.ShowLineNumbers);
    for (bool off : {s.PathAbsolute, s.PathCopy, s.CloseTags, s.AttributeProposals, s.EscapeDoubleQuotes,
                     s.EscapeSingleQuotes, s.LowercaseTags})
        EXPECT_FALSE(off);
}

TEST(SettingsStore, writtenValuesComeBackAndLieUnderTheProgramsKeys)
{
    ProgramSettings s;
    s.DefaultTemplate = QStringLiteral("/x/y.mtp");
    s.PreviewHost = QStringLiteral("http://localhost/");
    s.ResourceFolder = QStringLiteral("img");
    s.PathRelative = false;
    s.PathCopy = true;
    s.UnixSlashes = false;
    s.CloseTags = true;
    s.CloseQuotes = false;
    s.AttributeProposals = true;
    s.ShowLineNumbers = false;
    s.EscapeDoubleQuotes = true;
    s.LowercaseTags = true;
    {
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        SettingsStore store(registry);
        store.write(s);
        ASSERT_TRUE(store.flush());
    }
    RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
    EXPECT_EQ(SettingsStore(registry).read(), s);

    QFile f(Kit::registryPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[dane/konfiguracja/kestrune.ini/konfiguracja programu]")));
    // Each flag is stored as 0 or 1 under its own key: PathRelative is wzgledne, PathCopy is
    // kopiuj, CloseQuotes is closoth and LowercaseTags is entconvert3. ResourceFolder is kept as
    // text under kopiuj_path.
    for (const char* line : {"default-szablon=/x/y.mtp", "hostname=http://localhost/", "wzgledne=0", "bezwzgledne=0",
                             "kopiuj=1", "unx=0", "kopiuj_path=img", "closetags=1", "closoth=0", "proposal=1",
                             "numerowanie=0", "entconvert=1", "entconvert2=0", "entconvert3=1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
}

TEST(SettingsStore, anyNonZeroIntegerIsTrue)
{
    {
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        // Raw integers go straight into the registry under SettingsStore::KeyPath, without
        // write(). kopiuj 7, unx 0 and entconvert2 -1 must read back as true, false and true for
        // PathCopy, UnixSlashes and EscapeSingleQuotes.
        registry.writeInteger(SettingsStore::KeyPath, QStringLiteral("kopiuj"), 7);
        registry.writeInteger(SettingsStore::KeyPath, QStringLiteral("unx"), 0);
        registry.writeInteger(SettingsStore::KeyPath, QStringLiteral("entconvert2"), -1);
        ASSERT_TRUE(registry.flush());
    }
    RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
    const ProgramSettings s = SettingsStore(registry).read();
    EXPECT_TRUE(s.PathCopy);
    EXPECT_FALSE(s.UnixSlashes);
    EXPECT_TRUE(s.EscapeSingleQuotes);
}
