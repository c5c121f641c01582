#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// Passwords kept in the programs' files, protected for the current user:
// libsodium's secretbox with a random key in a 0600 file
// <config>/<program>/secret.key. A protected value is "p1:" + base64(nonce
// and box); a value without the prefix is a plain one stored by an earlier
// version, taken as it is and written protected at the next save.
class SecretBox {
public:
    // Thrown when a value cannot be protected (no usable key).
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit SecretBox(const QString& program, const QString& keyPath = {});

    static QString defaultKeyPath(const QString& program);
    const QString& keyPath() const { return m_keyPath; }

    // An empty password stays empty.
    QString protect(const QString& plain);
    // The password a stored value stands for; std::nullopt when a protected
    // value does not open (another user's or machine's, or the key is lost),
    // which counts as no stored password.
    std::optional<QString> open(const QString& stored);

    static bool isProtected(const QString& stored);
    // Why the key could not be had (empty when it could).
    const QString& keyProblem() const { return m_keyProblem; }

private:
    bool ensureKey(bool create);

    QString m_keyPath;
    QByteArray m_key;
    QString m_keyProblem;
};
