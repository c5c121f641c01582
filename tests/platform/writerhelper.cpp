// Runs the writer in a process of its own with faults a test cannot make in
// its own process: a file-size limit (writes past it fail with EFBIG, for
// any user) and an ordinary user's rights when started by root.
//
//   writer_helper [--limit BYTES] [--as-nobody] [--pieces SIZE] TARGET CONTENT
//
// writes the bytes of the file CONTENT to TARGET and prints "ok", or
// "failed: <reason>" and exits 1.
#include "platform/core/textfile.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    long long limit = -1;
    bool asNobody = false;
    qsizetype pieceSize = 0;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (!std::strcmp(argv[i], "--limit") && i + 1 < argc)
            limit = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--pieces") && i + 1 < argc)
            pieceSize = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--as-nobody"))
            asNobody = true;
    }
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: writer_helper [--limit BYTES] [--as-nobody] [--pieces SIZE] TARGET CONTENT\n");
        return 2;
    }
    const QString target = QFile::decodeName(argv[i]);
    QFile source(QFile::decodeName(argv[i + 1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[i + 1]);
        return 2;
    }
    const QByteArray content = source.readAll();
    source.close();

    if (asNobody && geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
            std::perror("dropping to nobody");
            return 2;
        }
    }
    if (limit >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r {rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) {
            std::perror("setrlimit");
            return 2;
        }
    }

    QString error;
    bool written;
    if (pieceSize > 0) {
        written = TextFile::writeInPieces(
            target,
            [&](const TextFile::PieceWriter& write) {
                for (qsizetype at = 0; at < content.size(); at += pieceSize)
                    if (!write(QByteArrayView(content).sliced(at, std::min(pieceSize, content.size() - at))))
                        return false;
                return true;
            },
            &error);
    } else {
        written = TextFile::writeBytes(target, content, &error);
    }
    if (written) {
        std::puts("ok");
        return 0;
    }
    std::printf("failed: %s\n", error.toLocal8Bit().constData());
    return 1;
}
