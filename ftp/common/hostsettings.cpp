/*
 * Reads and writes the host settings through IniFile and SecretBox. load hands plain values back
 * as stored and opens only the password key. save sets host and user, protects the password, then
 * writes the file once, so a failed protect leaves the file as it was.
 */
#include "ftp/common/hostsettings.h"

#include "platform/core/inifile.h"
#include "platform/core/secretbox.h"

namespace {
const QString kSection = QStringLiteral("Server");
const QString kPass = QStringLiteral("FTPPASS");
} // namespace

HostSettings::HostSettings(const QString& path, SecretBox& secrets)
    : m_path(path)
    , m_secrets(secrets)
{
}

QString HostSettings::readError() const { return IniFile(m_path).readError(); }

QString HostSettings::load(const QString& key, QString* passwordProblem) const
{
    const IniFile ini(m_path);
    if (!ini.valueExists(kSection, key))
        return key;
    const QString value = ini.readString(kSection, key);
    // The match ignores case, so "ftppass" is opened through SecretBox too.
    if (key.compare(kPass, Qt::CaseInsensitive) != 0)
        return value;
    // A protected value that does not open counts as no stored password.
    const auto plain = m_secrets.open(value);
    // With no key problem reported, the stored value itself is blamed.
    if (!plain && passwordProblem)
        *passwordProblem = m_secrets.keyProblem().isEmpty()
            ? QStringLiteral("Zapisane hasło jest uszkodzone albo zapisano je innym kluczem.")
            : m_secrets.keyProblem();
    return plain.value_or(QString());
}

bool HostSettings::save(const QString& host, const QString& user, const QString& password, QString* error)
{
    IniFile ini(m_path);
    ini.writeString(kSection, QStringLiteral("FTPHOST"), host);
    ini.writeString(kSection, QStringLiteral("FTPUSER"), user);
    try {
        // A throw here returns before ini.save, so host and user are not written either.
        ini.writeString(kSection, kPass, m_secrets.protect(password));
    } catch (const SecretBox::Error& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return ini.save(error);
}
