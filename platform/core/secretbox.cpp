/*
 * Encrypts stored passwords with libsodium's secretbox under a per-user key file and opens them
 * again. ensureKey loads the key on first use and caches it in m_key. protect may create the key
 * file, while open only reads an existing one. readKey rejects any file that another user owns or
 * can reach. createKey publishes a fresh key by hard link, so two processes agree on one key.
 */
#include "platform/core/secretbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks a protected value. open takes any text without it as plain, so changing it would make
// existing protected values read back as their encoded form.
const QString kPrefix = QStringLiteral("p1:");
constexpr int kKeySize = crypto_secretbox_KEYBYTES;
constexpr int kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr int kMacSize = crypto_secretbox_MACBYTES;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Missing is kept apart from Refused so that only an absent file leads to creating a key; a file
// that fails the checks is only reported.
enum class KeyRead { Ok,
                     Missing,
                     Refused };

// Reads a key file only when it is ours alone: a regular file of the
// right size, owned by this user, not open to the group or others.
KeyRead readKey(const QByteArray& path, QByteArray& key, QString& problem)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return KeyRead::Missing;
        problem = QStringLiteral("Nie można odczytać klucza haseł: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return KeyRead::Refused;
    }
    struct stat st { };
    KeyRead result = KeyRead::Refused;
    // The checks run on the opened descriptor, so they describe the same file that is then read.
    // The 077 mask catches any group or other permission bit.
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("Nie można odczytać klucza haseł.");
    else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        problem = QStringLiteral("Plik klucza haseł nie należy wyłącznie do bieżącego użytkownika; zapisane hasła pominięto.");
    else if (st.st_size != kKeySize)
        problem = QStringLiteral("Plik klucza haseł jest uszkodzony; zapisane hasła pominięto.");
    else {
        QByteArray buf(kKeySize, '\0');
        qsizetype got = 0;
        // read can return short counts, so it loops; an early end or error leaves got short and
        // the key is refused.
        while (got < kKeySize) {
            const ssize_t n = ::read(fd, buf.data() + got, size_t(kKeySize - got));
            if (n <= 0)
                break;
            got += n;
        }
        if (got == kKeySize) {
            key = buf;
            result = KeyRead::Ok;
        } else {
            problem = QStringLiteral("Nie można odczytać klucza haseł.");
        }
        sodium_memzero(buf.data(), size_t(buf.size()));
    }
    ::close(fd);
    return result;
}

// Writes a new key under a temporary name and links it into place, so a
// second process racing us either wins (and we read its key) or loses.
bool createKey(const QString& path, QString& problem)
{
    const QString dir = QFileInfo(path).absolutePath();
    // Only a folder created here is narrowed to 0700; an existing folder's mode is left alone.
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir)) {
            problem = QStringLiteral("Nie można utworzyć folderu %1.").arg(dir);
            return false;
        }
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    }
    unsigned char key[kKeySize];
    randombytes_buf(key, sizeof key);
    QByteArray tmp;
    int fd = -1;
    // O_EXCL with a random suffix claims a fresh temporary name. Up to 8 names are tried while
    // they collide, and any other error stops at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = QFile::encodeName(path) + ".tmp" + QByteArray::number(quint32(randombytes_random()), 16);
        fd = ::open(tmp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        problem = QStringLiteral("Nie można zapisać klucza haseł: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        sodium_memzero(key, sizeof key);
        return false;
    }
    // fsync before linking, so that the published key cannot turn out empty after a crash.
    const bool written = ::write(fd, key, sizeof key) == ssize_t(sizeof key) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ::close(fd);
    // link never replaces an existing file, which lets the loser of a race adopt the winner's key.
    // The temporary name is unlinked in every case.
    bool ok = false;
    if (!written)
        problem = QStringLiteral("Nie można zapisać klucza haseł.");
    else if (::link(tmp.constData(), QFile::encodeName(path).constData()) == 0 || errno == EEXIST)
        ok = true; // EEXIST: another process made the key first; we use that one
    else
        problem = QStringLiteral("Nie można zapisać klucza haseł: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    ::unlink(tmp.constData());
    return ok;
}

} // namespace

SecretBox::SecretBox(const QString& program, const QString& keyPath)
    : m_keyPath(keyPath.isEmpty() ? defaultKeyPath(program) : keyPath)
{
}

QString SecretBox::defaultKeyPath(const QString& program)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + program
        + QStringLiteral("/secret.key");
}

bool SecretBox::isProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

bool SecretBox::ensureKey(bool create)
{
    // A failed attempt leaves m_key empty, so the next call tries again and refreshes
    // m_keyProblem.
    if (!m_key.isEmpty())
        return true;
    if (!sodiumReady()) {
        m_keyProblem = QStringLiteral("Biblioteka szyfrowania nie działa.");
        return false;
    }
    const QByteArray path = QFile::encodeName(m_keyPath);
    m_keyProblem.clear();
    KeyRead r = readKey(path, m_key, m_keyProblem);
    // After creating a key, or losing the race, the file is read again through the same ownership
    // and size checks.
    if (r == KeyRead::Missing && create && createKey(m_keyPath, m_keyProblem))
        r = readKey(path, m_key, m_keyProblem);
    if (r == KeyRead::Missing && m_keyProblem.isEmpty())
        m_keyProblem = create ? QStringLiteral("Nie można utworzyć klucza haseł.") : QStringLiteral("Brak klucza haseł.");
    return r == KeyRead::Ok;
}

QString SecretBox::protect(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    // A missing or refused key throws rather than storing the password unprotected.
    if (!ensureKey(true))
        throw Error(m_keyProblem.toStdString());
    QByteArray message = plain.toUtf8();
    // The layout is the nonce followed by the MAC-prefixed ciphertext. For example, a 5-byte
    // password gives 24 + 16 + 5 = 45 bytes before base64.
    QByteArray out(kNonceSize + kMacSize + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, kNonceSize);
    crypto_secretbox_easy(nonce + kNonceSize, reinterpret_cast<const unsigned char*>(message.constData()),
                          quint64(message.size()), nonce, reinterpret_cast<const unsigned char*>(m_key.constData()));
    sodium_memzero(message.data(), size_t(message.size()));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> SecretBox::open(const QString& stored)
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64, or a value too short for a nonce and MAC, fails before the key file is touched.
    if (!decoded || decoded.decoded.size() < kNonceSize + kMacSize)
        return std::nullopt;
    if (!ensureKey(false))
        return std::nullopt;
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    QByteArray message(box.size() - kNonceSize - kMacSize, '\0');
    // The MAC is verified first, so a wrong key or an altered value fails here and counts as no
    // password.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + kNonceSize,
                                   quint64(box.size() - kNonceSize), nonce,
                                   reinterpret_cast<const unsigned char*>(m_key.constData()))
        != 0)
        return std::nullopt;
    QString plain = QString::fromUtf8(message);
    sodium_memzero(message.data(), size_t(message.size()));
    return plain;
}
