#pragma once

#include "platform/core/inifile.h"

#include <QString>
#include <QStringList>

#include <memory>

// The current user's registry keys of one program, kept in one ini file
// (<config>/<program>/registry.ini by default). A key path such as
// "Software\Kestrune\higlighter\" becomes the group "Software/Kestrune/higlighter".
// Values are written to the file by flush(), which reports a failure.
class RegistryStore {
public:
    explicit RegistryStore(const QString& program, const QString& filePath = {});
    ~RegistryStore();

    static QString defaultPath(const QString& program);
    static QString groupFor(const QString& keyPath);

    const QString& path() const;
    // Why the file could not be read (then every value reads as its default
    // and flush() refuses to overwrite it); empty when it was read.
    const QString& readError() const;

    QString readString(const QString& keyPath, const QString& name, const QString& def = {}) const;
    int readInteger(const QString& keyPath, const QString& name, int def = 0) const;
    bool readBool(const QString& keyPath, const QString& name, bool def = false) const;
    void writeString(const QString& keyPath, const QString& name, const QString& value);
    void writeInteger(const QString& keyPath, const QString& name, int value);
    void writeBool(const QString& keyPath, const QString& name, bool value);

    bool keyExists(const QString& keyPath) const;
    bool valueExists(const QString& keyPath, const QString& name) const;
    QStringList valueNames(const QString& keyPath) const;
    void deleteValue(const QString& keyPath, const QString& name);
    void deleteKey(const QString& keyPath);

    bool flush(QString* error = nullptr);

private:
    std::unique_ptr<IniFile> m_ini;
};
