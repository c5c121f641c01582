#pragma once

#include <QString>

class RegistryStore;

// The program settings that live in memory from start to closing; the
// settings dialog changes them, the shutdown writes them.
struct ProgramSettings {
    QString DefaultTemplate;
    QString PreviewHost;
    bool PathRelative = true;
    bool PathAbsolute = false;
    bool PathCopy = false;
    bool UnixSlashes = true;
    QString ResourceFolder;
    bool CloseTags = false;
    bool CloseQuotes = true;
    bool AttributeProposals = false;
    bool ShowLineNumbers = true;
    // The insertion options.
    bool EscapeDoubleQuotes = false;
    bool EscapeSingleQuotes = false;
    bool LowercaseTags = false;

    bool operator==(const ProgramSettings&) const = default;
};

// The settings store str_config: the editor's group of the registry store.
// Integers stand for booleans (non-zero is true); a missing key gives its
// default.
class SettingsStore {
public:
    // The registry key the store is named after.
    static const QString KeyPath;
    // Where the error box sends people; a setting so it can be changed.
    static const QString ErrorAddressKey;
    static const QString DefaultErrorAddress;
    // How long the link checker waits for one HTTP answer, in milliseconds;
    // read when a check starts.
    static const QString LinkTimeoutKey;
    static constexpr int DefaultLinkTimeoutMs = 15000;

    explicit SettingsStore(RegistryStore& registry);

    RegistryStore& registry() { return m_registry; }

    QString readString(const QString& key, const QString& def = {}) const;
    int readInteger(const QString& key, int def = 0) const;
    bool readBool(const QString& key, bool def = false) const;
    void writeString(const QString& key, const QString& value);
    void writeInteger(const QString& key, int value);
    void writeBool(const QString& key, bool value);
    bool valueExists(const QString& key) const;

    // The defaults of the settings table (the template under ProgramDir).
    static ProgramSettings defaults();
    // The three insertion options ("entconvert", "entconvert2", "entconvert3").
    void readInsertionOptions(ProgramSettings& s) const;
    // The other settings ("hostname" ... "numerowanie").
    void readFields(ProgramSettings& s) const;
    ProgramSettings read() const;
    void write(const ProgramSettings& s);

    bool flush(QString* error = nullptr);

private:
    RegistryStore& m_registry;
};
