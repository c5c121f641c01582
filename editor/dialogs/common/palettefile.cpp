/*
 * Turns palette files into Palette values: path and names map palette names to .rgb files in the
 * data folder, load reads and decodes a file, and parse fills slots in the order of the file's
 * lines.
 */
#include "editor/dialogs/common/palettefile.h"

#include "editor/dialogs/common/htmlcolor.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"

#include <QDir>

namespace PaletteFile {

Palette parse(const QStringList& lines)
{
    Palette p;
    // Without the magic line the Palette comes back unrecognised, with an empty error and every
    // slot zero.
    if (lines.size() < 2 || lines[1] != QLatin1String("RUDEDU1"))
        return p;
    p.recognised = true;
    p.name = lines.value(2);
    // Reading stops once kSlots colours are loaded, so later lines are ignored: a file with 300
    // colour lines fills 257 slots.
    for (qsizetype i = 3; i < lines.size() && p.loaded < Palette::kSlots; ++i) {
        const auto color = ParseColorText(lines[i]);
        if (!color) {
            p.error = QStringLiteral("'%1' nie jest poprawną wartością koloru").arg(lines[i]);
            break;
        }
        p.colors[size_t(p.loaded++)] = *color;
    }
    return p;
}

Palette load(const QString& path)
{
    QString error;
    const auto bytes = TextFile::readBytes(path, &error);
    if (!bytes) {
        Palette p;
        p.error = error.isEmpty() ? QStringLiteral("Nie można odczytać pliku %1").arg(path) : error;
        return p;
    }
    return parse(TextFile::splitLines(Codec::decode1250(*bytes)));
}

QString path(const QString& name)
{
    return DataPaths::data(QStringLiteral("palety/") + name + QStringLiteral(".rgb"));
}

QStringList names()
{
    QDir dir(DataPaths::data(QStringLiteral("palety")));
    QStringList out;
    const QStringList files = dir.entryList({QStringLiteral("*.rgb")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        out << f.left(f.size() - 4);
    return out;
}

} // namespace PaletteFile
