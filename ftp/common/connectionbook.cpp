/*
 * Stores FTP server entries as ini sections, reading the file afresh for every query and loading,
 * changing and saving it in one go for every write. The local load() and store() helpers turn read
 * and write failures into ConnectionBook::Error, so every non-static method can throw. Passwords
 * pass through the shared SecretBox: protect() before writing, open() after reading. The static
 * checks let a dialog test a name, entry or port before save(), which runs entryProblem() itself.
 */
#include "ftp/common/connectionbook.h"

#include "platform/core/inifile.h"
#include "platform/core/secretbox.h"

namespace {

const QString kHidden = QStringLiteral("konfiguracja");

IniFile load(const QString& path)
{
    IniFile ini(path); // read once, here
    if (!ini.readError().isEmpty())
        throw ConnectionBook::Error(
            QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, ini.readError()).toStdString());
    return ini;
}

void store(IniFile& ini)
{
    QString error;
    if (!ini.save(&error))
        throw ConnectionBook::Error(
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(ini.path(), error).toStdString());
}

// Carriage return, line feed and NUL are refused in names and values so that each stays on a
// single line of the ini file.
bool breaksLines(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(u'\0');
}

} // namespace

ConnectionBook::ConnectionBook(const QString& path, SecretBox& secrets)
    : m_path(path)
    , m_secrets(secrets)
{
}

QStringList ConnectionBook::names() const
{
    QStringList out;
    // Each call reads the file again; the reserved section is left out whatever its case, though
    // contains() still reports it.
    for (const QString& s : load(m_path).sections())
        if (s.compare(kHidden, Qt::CaseInsensitive) != 0)
            out << s;
    return out;
}

bool ConnectionBook::contains(const QString& name) const
{
    return load(m_path).sectionExists(name);
}

QString ConnectionBook::storedName(const QString& name) const
{
    const QString wanted = name.trimmed();
    // Goes through names(), so the reserved section never matches; " Server " finds a stored
    // "server".
    for (const QString& s : names())
        if (s.compare(wanted, Qt::CaseInsensitive) == 0)
            return s;
    return {};
}

ConnectionEntry ConnectionBook::read(const QString& name) const
{
    ConnectionEntry defaults;
    defaults.user = QStringLiteral("anonymous");
    return read(name, defaults);
}

ConnectionEntry ConnectionBook::read(const QString& name, const ConnectionEntry& defaults) const
{
    const IniFile ini = load(m_path);
    ConnectionEntry e;
    e.name = name;
    e.host = ini.readString(name, QStringLiteral("host"), defaults.host);
    e.user = ini.readString(name, QStringLiteral("user"), defaults.user);
    e.dir = ini.readString(name, QStringLiteral("dir"), defaults.dir);
    e.passive = ini.readBool(name, QStringLiteral("pasv"), defaults.passive);
    e.port = ini.readInteger(name, QStringLiteral("port"), defaults.port);
    // An out-of-range stored port falls back to 21 even when defaults carries another port, e.g. a
    // stored 0 or 70000.
    if (e.port < 1 || e.port > 65535)
        e.port = 21;
    if (ini.valueExists(name, QStringLiteral("pass"))) {
        // A value that does not open counts as no stored password; the user is told why.
        const auto plain = m_secrets.open(ini.readString(name, QStringLiteral("pass")));
        if (plain)
            e.password = *plain;
        else
            e.passwordProblem = m_secrets.keyProblem().isEmpty()
                ? QStringLiteral("Zapisane hasło jest uszkodzone albo zapisano je innym kluczem.")
                : m_secrets.keyProblem();
    } else {
        // Without a stored pass key the default password is kept and passwordProblem stays empty.
        e.password = defaults.password;
    }
    return e;
}

QString ConnectionBook::nameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Podaj nazwę połączenia.");
    // Brackets are refused since they delimit section headers in the ini file.
    if (name.contains(u'[') || name.contains(u']') || breaksLines(name))
        return QStringLiteral("Nazwa połączenia nie może zawierać znaków [ ] ani końca wiersza.");
    if (name.trimmed().compare(kHidden, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Nazwa \"%1\" jest zastrzeżona; podaj inną nazwę połączenia.").arg(name.trimmed());
    return {};
}

QString ConnectionBook::entryProblem(const ConnectionEntry& entry)
{
    const QString problem = nameProblem(entry.name);
    if (!problem.isEmpty())
        return problem;
    for (const QString* v : {&entry.host, &entry.user, &entry.password, &entry.dir})
        if (breaksLines(*v))
            return QStringLiteral("Pola połączenia nie mogą zawierać końca wiersza.");
    return {};
}

bool ConnectionBook::parsePort(const QString& text, int* port)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 65535)
        return false;
    if (port)
        *port = n;
    return true;
}

bool ConnectionBook::save(const ConnectionEntry& entry, const QString& portText, const QString& previousName)
{
    const QString problem = entryProblem(entry);
    if (!problem.isEmpty())
        throw Error(problem.toStdString());
    // The ini file trims section names; so do we, or the entry could not be found again.
    const QString name = entry.name.trimmed();
    IniFile ini = load(m_path);
    // The old section is erased in the same loaded copy, so the rename and the new values reach
    // the file in one save.
    if (!previousName.isEmpty() && previousName != name)
        ini.eraseSection(previousName);
    ini.writeString(name, QStringLiteral("host"), entry.host);
    ini.writeString(name, QStringLiteral("user"), entry.user);
    ini.writeString(name, QStringLiteral("pass"), m_secrets.protect(entry.password));
    ini.writeString(name, QStringLiteral("dir"), entry.dir);
    ini.writeBool(name, QStringLiteral("pasv"), entry.passive);
    int port = 0;
    const bool portOk = parsePort(portText, &port);
    // An invalid port text leaves any port already in the section untouched: " 8080 " is written
    // as 8080, while "abc" keeps the old value; after a rename the erased section has none, so
    // read() later gives the default port.
    if (portOk)
        ini.writeInteger(name, QStringLiteral("port"), port);
    store(ini);
    return portOk;
}

void ConnectionBook::erase(const QString& name)
{
    IniFile ini = load(m_path);
    ini.eraseSection(name);
    store(ini);
}
