// A kestrune that is killed with copies out: it makes three preview copies
// in the folder given, records them in the record folder given, prints their
// paths on one line and waits to be killed.
#include "editor/preview/previewcopies.h"
#include "platform/core/textfile.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    auto* copies = new PreviewCopies; // never released: the process is killed
    copies->recordIn(QString::fromLocal8Bit(argv[2]));
    QStringList made;
    for (int document = 1; document <= 3; ++document) {
        QString error;
        const QString path = copies->create(document, PreviewCopies::Kind::Browser, folder,
                                            QStringLiteral("kestrune_temp-"), QStringLiteral(".html"), &error);
        if (path.isEmpty() || !TextFile::writeBytes(path, "<p>kopia " + QByteArray::number(document) + "</p>"))
            return 1;
        copies->written(path);
        made << path;
    }
    if (!copies->recordError().isEmpty())
        return 1;
    std::printf("%s\n", made.join(u'\t').toLocal8Bit().constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
