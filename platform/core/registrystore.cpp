/*
 * Maps registry-style key paths onto sections of one IniFile, normalizing each path with groupFor
 * before every read, write or delete. A new file is set to UTF-8, while an existing file keeps the
 * encoding IniFile found. Changes stay in memory until flush writes them, and the destructor calls
 * flush as a last resort when something is still modified.
 */
#include "platform/core/registrystore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

RegistryStore::RegistryStore(const QString& program, const QString& filePath)
    : m_ini(std::make_unique<IniFile>(filePath.isEmpty() ? defaultPath(program) : filePath))
{
    // Values may hold any character; the store is ours, so it is UTF-8.
    if (!m_ini->existed())
        m_ini->setEncoding(TextFile::Encoding::Utf8);
}

RegistryStore::~RegistryStore()
{
    // Backstop only: callers flush where a failure can be reported.
    if (m_ini->modified())
        flush();
}

QString RegistryStore::defaultPath(const QString& program)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + program
        + QStringLiteral("/registry.ini");
}

QString RegistryStore::groupFor(const QString& keyPath)
{
    QString group = keyPath;
    // Backslashes become slashes, then leading and trailing slashes are stripped. For example,
    // "\Software\A\" becomes "/Software/A/" and then "Software/A". A path made only of slashes
    // gives the empty group.
    group.replace(u'\\', u'/');
    while (group.startsWith(u'/'))
        group.remove(0, 1);
    while (group.endsWith(u'/'))
        group.chop(1);
    return group;
}

const QString& RegistryStore::path() const { return m_ini->path(); }

const QString& RegistryStore::readError() const { return m_ini->readError(); }

QString RegistryStore::readString(const QString& keyPath, const QString& name, const QString& def) const
{
    return m_ini->readString(groupFor(keyPath), name, def);
}

int RegistryStore::readInteger(const QString& keyPath, const QString& name, int def) const
{
    return m_ini->readInteger(groupFor(keyPath), name, def);
}

bool RegistryStore::readBool(const QString& keyPath, const QString& name, bool def) const
{
    return m_ini->readBool(groupFor(keyPath), name, def);
}

void RegistryStore::writeString(const QString& keyPath, const QString& name, const QString& value)
{
    m_ini->writeString(groupFor(keyPath), name, value);
}

void RegistryStore::writeInteger(const QString& keyPath, const QString& name, int value)
{
    m_ini->writeInteger(groupFor(keyPath), name, value);
}

void RegistryStore::writeBool(const QString& keyPath, const QString& name, bool value)
{
    m_ini->writeBool(groupFor(keyPath), name, value);
}

bool RegistryStore::keyExists(const QString& keyPath) const
{
    return m_ini->sectionExists(groupFor(keyPath));
}

bool RegistryStore::valueExists(const QString& keyPath, const QString& name) const
{
    return m_ini->valueExists(groupFor(keyPath), name);
}

QStringList RegistryStore::valueNames(const QString& keyPath) const
{
    return m_ini->keys(groupFor(keyPath));
}

void RegistryStore::deleteValue(const QString& keyPath, const QString& name)
{
    m_ini->deleteKey(groupFor(keyPath), name);
}

void RegistryStore::deleteKey(const QString& keyPath)
{
    const QString group = groupFor(keyPath);
    // Removes the group itself and every subgroup below it, ignoring case. The "/" suffix stops a
    // sibling such as "A/BC" from matching the group "A/B".
    for (const QString& s : m_ini->sections())
        if (s.compare(group, Qt::CaseInsensitive) == 0
            || s.startsWith(group + QLatin1Char('/'), Qt::CaseInsensitive))
            m_ini->eraseSection(s);
}

bool RegistryStore::flush(QString* error)
{
    // Writing is skipped only when nothing changed and the file already exists, so a new store
    // still creates its file. The folder is made first because the default path sits inside a
    // per-program folder.
    if (!m_ini->modified() && m_ini->existed())
        return true;
    QDir().mkpath(QFileInfo(m_ini->path()).absolutePath());
    return m_ini->save(error);
}
