/*
 * Reads and writes ProgramSettings through a RegistryStore, with every value under the one KeyPath
 * group. Three tables pair each key name with a member pointer into ProgramSettings, so read,
 * write and the defaults walk the same lists instead of naming each field. A key that is missing
 * falls back to the matching field of defaults(). Booleans are stored as the integers 1 and 0, and
 * any non-zero value reads as true.
 */
#include "editor/services/settings.h"

#include "platform/core/datapaths.h"
#include "platform/core/registrystore.h"

const QString SettingsStore::KeyPath = QStringLiteral("dane\\konfiguracja\\kestrune.ini\\konfiguracja programu");
const QString SettingsStore::ErrorAddressKey = QStringLiteral("adres-bledow");
const QString SettingsStore::DefaultErrorAddress = QStringLiteral("bledy@kestrune.example");
const QString SettingsStore::LinkTimeoutKey = QStringLiteral("weryfikacja-czas-ms");

namespace {

// The settings table: key, field, and whether the field is read with the
// insertion options (step 11 of start-up) or with the others (step 15).
struct BoolKey {
    const char* key;
    // A pointer to member, so one loop can reach any bool field of a ProgramSettings through
    // s.*field.
    bool ProgramSettings::*field;
};
struct StringKey {
    const char* key;
    QString ProgramSettings::*field;
};

// Kept apart from kBoolKeys because readInsertionOptions reads only these three, while write
// stores them with the rest.
const BoolKey kInsertionKeys[] = {
    {"entconvert", &ProgramSettings::EscapeDoubleQuotes},
    {"entconvert2", &ProgramSettings::EscapeSingleQuotes},
    {"entconvert3", &ProgramSettings::LowercaseTags},
};

const StringKey kStringKeys[] = {
    {"hostname", &ProgramSettings::PreviewHost},
    {"default-szablon", &ProgramSettings::DefaultTemplate},
    {"kopiuj_path", &ProgramSettings::ResourceFolder},
};

const BoolKey kBoolKeys[] = {
    {"wzgledne", &ProgramSettings::PathRelative},
    {"bezwzgledne", &ProgramSettings::PathAbsolute},
    {"kopiuj", &ProgramSettings::PathCopy},
    {"unx", &ProgramSettings::UnixSlashes},
    {"closetags", &ProgramSettings::CloseTags},
    {"closoth", &ProgramSettings::CloseQuotes},
    {"proposal", &ProgramSettings::AttributeProposals},
    {"numerowanie", &ProgramSettings::ShowLineNumbers},
};

// The key names are plain ASCII, so converting them from Latin-1 leaves them unchanged.
QString key(const char* k) { return QString::fromLatin1(k); }

} // namespace

SettingsStore::SettingsStore(RegistryStore& registry)
    : m_registry(registry)
{
}

QString SettingsStore::readString(const QString& key, const QString& def) const
{
    return m_registry.readString(KeyPath, key, def);
}

int SettingsStore::readInteger(const QString& key, int def) const
{
    return m_registry.readInteger(KeyPath, key, def);
}

bool SettingsStore::readBool(const QString& key, bool def) const
{
    // The default is passed on as 1 or 0, so a missing key gives def back; a stored 2 or -1 also
    // reads as true.
    return readInteger(key, def ? 1 : 0) != 0;
}

void SettingsStore::writeString(const QString& key, const QString& value)
{
    m_registry.writeString(KeyPath, key, value);
}

void SettingsStore::writeInteger(const QString& key, int value)
{
    m_registry.writeInteger(KeyPath, key, value);
}

void SettingsStore::writeBool(const QString& key, bool value)
{
    writeInteger(key, value ? 1 : 0);
}

bool SettingsStore::valueExists(const QString& key) const
{
    return m_registry.valueExists(KeyPath, key);
}

ProgramSettings SettingsStore::defaults()
{
    ProgramSettings s;
    // This is the only field whose default does not come from the struct's own initialisers.
    s.DefaultTemplate = DataPaths::under(QStringLiteral("\\dane\\szablony\\Standard Kestrune.mtp"));
    return s;
}

void SettingsStore::readInsertionOptions(ProgramSettings& s) const
{
    // Defaults are built fresh, so a missing key falls back to the initialiser value rather than
    // to whatever s already held.
    const ProgramSettings def = defaults();
    for (const BoolKey& k : kInsertionKeys)
        s.*k.field = readBool(key(k.key), def.*k.field);
}

void SettingsStore::readFields(ProgramSettings& s) const
{
    const ProgramSettings def = defaults();
    for (const StringKey& k : kStringKeys)
        s.*k.field = readString(key(k.key), def.*k.field);
    for (const BoolKey& k : kBoolKeys)
        s.*k.field = readBool(key(k.key), def.*k.field);
}

ProgramSettings SettingsStore::read() const
{
    ProgramSettings s;
    readInsertionOptions(s);
    // The two readers touch disjoint fields, so their order only changes the order of the registry
    // reads.
    readFields(s);
    return s;
}

void SettingsStore::write(const ProgramSettings& s)
{
    for (const StringKey& k : kStringKeys)
        writeString(key(k.key), s.*k.field);
    for (const BoolKey& k : kInsertionKeys)
        writeBool(key(k.key), s.*k.field);
    for (const BoolKey& k : kBoolKeys)
        writeBool(key(k.key), s.*k.field);
}

// Passes the registry store's result and error text straight through; error may be null, which is
// its default.
bool SettingsStore::flush(QString* error) { return m_registry.flush(error); }
