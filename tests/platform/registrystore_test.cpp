/*
 * Checks that RegistryStore stores backslash-separated registry key paths as groups of an INI file
 * at a path Kit supplies. The file is written on flush and read back either by a fresh store or by
 * IniFile, which uses slash-separated group names.
 */
#include "platform/core/inifile.h"
#include "platform/core/registrystore.h"
#include "tests/support/kit.h"

TEST(RegistryStore, keyPathsBecomeGroupsInTheInjectedFile)
{
    const QString path = Kit::registryPath();
    {
        RegistryStore store("kestrune", path);
        // The trailing backslash does not survive: IniFile finds the value under
        // "Software/Kestrune/higlighter".
        store.writeString("Software\\Kestrune\\higlighter\\", "html", "#FF0000");
        // A key name may hold a dot and spaces, and both remain in the group name read back below.
        store.writeInteger("dane\\konfiguracja\\kestrune.ini\\konfiguracja programu", "splash", 1);
        store.writeBool("Software\\sitepush", "Maximized", true);
        ASSERT_TRUE(store.flush());
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Software/Kestrune/higlighter", "html"), QStringLiteral("#FF0000"));
    EXPECT_EQ(ini.readInteger("dane/konfiguracja/kestrune.ini/konfiguracja programu", "splash"), 1);

    RegistryStore again("kestrune", path);
    // Key paths and value names match whatever their case.
    EXPECT_EQ(again.readString("software\\kestrune\\HIGLIGHTER", "HTML"), QStringLiteral("#FF0000"));
    EXPECT_TRUE(again.readBool("Software\\sitepush", "Maximized"));
    EXPECT_TRUE(again.keyExists("Software\\Kestrune\\higlighter"));
    // A missing value gives the default passed as the third argument.
    EXPECT_EQ(again.readString("Software\\Kestrune\\higlighter", "missing", "x"), QStringLiteral("x"));
}

TEST(RegistryStore, deleteKeyRemovesItsSubKeysOnly)
{
    RegistryStore store("p", Kit::registryPath());
    store.writeString("Software\\A", "v", "1");
    store.writeString("Software\\A\\B", "v", "2");
    store.writeString("Software\\AB", "v", "3");
    // Only "Software\A" and the keys below it go. "Software\AB" starts with the same text but is a
    // sibling, so it stays.
    store.deleteKey("Software\\A");
    EXPECT_FALSE(store.keyExists("Software\\A\\B"));
    EXPECT_EQ(store.readString("Software\\AB", "v"), QStringLiteral("3"));
}

TEST(RegistryStore, anyCharacterSurvives)
{
    const QString path = Kit::registryPath();
    {
        RegistryStore store("p", path);
        store.writeString("Software\\X", "path", QStringLiteral("/home/użytkownik/日本"));
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(RegistryStore("p", path).readString("Software\\X", "path"), QStringLiteral("/home/użytkownik/日本"));
}

TEST(RegistryStore, defaultPathIsPerProgramUnderTheUsersConfig)
{
    // The default file is registry.ini in a folder named after the program.
    EXPECT_TRUE(RegistryStore::defaultPath("sitepush").endsWith("/sitepush/registry.ini"));
}
