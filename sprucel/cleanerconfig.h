#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The cleaner's options as the window offers them, and the configuration
// file built from them.
struct CleanerOption {
    QString caption;
    QString name; // the cleaner's configuration key, written as it stands
    bool ticked; // initially
};

constexpr int kCleanerOptionCount = 16;
const std::array<CleanerOption, kCleanerOptionCount>& cleanerOptions();

struct CleanerSettings {
    std::array<bool, kCleanerOptionCount> ticked {};
    QString inlineTags; // new-inline-tags
    QString blockTags; // new-blocklevel-tags
    QString altText; // alt-text
    int wrap = 0;

    // The window's initial values.
    static CleanerSettings defaults();
};

// The lines of "config.txt", each followed by CR LF. reportPath is the
// cleaner's error file. A page in UTF-8 is cleaned as UTF-8: read byte by
// byte, the A0 inside its letters would pass for no-break spaces.
QString cleanerConfigText(const CleanerSettings& settings, const QString& reportPath, bool utf8Page = false);
// As written to disk: UTF-8, which is how the cleaner reads its options and
// how file names are spelled on this system.
QByteArray cleanerConfigBytes(const CleanerSettings& settings, const QString& reportPath, bool utf8Page = false);

// The name a result is saved under: a name without an extension gets
// ".html" with the first filter and ".xml" with the second.
QString cleanedSavePath(const QString& chosen, int filterIndex);
