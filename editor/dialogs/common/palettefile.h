#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Palette files (dane/palety/<name>.rgb): a line skipped, "RUDEDU1", the
// palette's name, then one colour text a line for slots 0, 1, 2 ...
struct Palette {
    static constexpr int kSlots = 257; // 250 shown, the rest read and kept
    static constexpr int kShown = 250;

    std::array<quint32, kSlots> colors {}; // $00BBGGRR, black by default
    bool recognised = false; // the magic line was there
    QString name;
    int loaded = 0; // slots filled from the file
    QString error; // why the load stopped early, if it did

    bool ok() const { return recognised && error.isEmpty(); }
};

namespace PaletteFile {

// Reads the lines of a palette. An invalid colour line ends the load; the
// slots read before it keep their colours.
Palette parse(const QStringList& lines);
// The same from a file; a missing or unreadable file sets `error`.
Palette load(const QString& path);

// ProgramDir/dane/palety/<name>.rgb
QString path(const QString& name);
// The palette names (file names without their last four characters), sorted.
QStringList names();

inline constexpr char kDefaultName[] = "Internet Explorer";

} // namespace PaletteFile
