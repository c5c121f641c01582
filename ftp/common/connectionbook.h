#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

class SecretBox;

// One stored server of the connection book.
struct ConnectionEntry {
    QString name;
    QString host;
    int port = 21;
    QString user;
    QString password; // in clear here; protected in the file
    QString dir;
    bool passive = false;
    // Why a stored password was dropped (no usable key, a broken value);
    // empty when none was. Only read() sets it.
    QString passwordProblem;
};

// sitepush's connection book "dane\ftp_config.ini": one section per stored
// server. Every read sees the file as it is now and every write goes to the
// file at once; a write the system refuses throws ConnectionBook::Error.
class ConnectionBook {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    ConnectionBook(const QString& path, SecretBox& secrets);

    const QString& path() const { return m_path; }

    // The section names in file order, without "konfiguracja".
    QStringList names() const;
    bool contains(const QString& name) const;
    // The stored section that the name stands for, compared without regard
    // to case as the file compares sections; empty when there is none.
    QString storedName(const QString& name) const;
    // As the connect step reads it: host "", port 21, user "anonymous",
    // password "" (also when a protected value does not open, with the
    // reason in passwordProblem), dir "", passive off.
    ConnectionEntry read(const QString& name) const;
    // As the editor reads it: every missing key keeps the value given.
    ConnectionEntry read(const QString& name, const ConnectionEntry& defaults) const;

    // Why a name cannot be a section of the book; empty when it can.
    static QString nameProblem(const QString& name);
    // Why the entry cannot be stored; empty when it can.
    static QString entryProblem(const ConnectionEntry& entry);
    // Whether the port box holds a port number.
    static bool parsePort(const QString& text, int* port);

    // Writes host, user, pass (protected), dir and pasv under the entry's
    // name, then the port when portText is a port number (false otherwise,
    // with the rest written). A different previousName is erased first.
    bool save(const ConnectionEntry& entry, const QString& portText, const QString& previousName = {});
    void erase(const QString& name);

private:
    QString m_path;
    SecretBox& m_secrets;
};
