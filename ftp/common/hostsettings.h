#pragma once

#include <QString>

class SecretBox;

// quickpush's "FtpHost.ini": section "Server" with FTPHOST, FTPUSER and
// FTPPASS, the password protected through SecretBox (a plain value written
// by an earlier version is read as it is and protected at the next save).
class HostSettings {
public:
    HostSettings(const QString& path, SecretBox& secrets);

    const QString& path() const { return m_path; }
    // Why the file cannot be read (every value then reads as missing, and a
    // save refuses to overwrite it); empty when it can.
    QString readError() const;
    // The value of the key; the key's own name when it is missing. A stored
    // password that does not open reads as empty, with the reason in
    // passwordProblem.
    QString load(const QString& key, QString* passwordProblem = nullptr) const;
    // Writes the three values at once; false (with the reason) when the file
    // cannot be written.
    bool save(const QString& host, const QString& user, const QString& password, QString* error = nullptr);

private:
    QString m_path;
    SecretBox& m_secrets;
};
