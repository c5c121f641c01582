#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The formatting pomrel can give text, as the RTF reader and writer see it.
// A document is a list of paragraphs, each a list of runs of one format.
namespace Rtf {

struct CharFormat {
    QString family; // empty: the document's default family
    double pointSize = 12.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QColor> color; // none: the automatic (default) text colour

    bool operator==(const CharFormat&) const = default;
};

struct Run {
    QString text;
    CharFormat format;

    bool operator==(const Run&) const = default;
};

enum class Align { Left,
                   Right,
                   Center,
                   Justify };

struct Paragraph {
    Align align = Align::Left;
    bool bullet = false;
    QList<Run> runs;

    QString text() const;
    // Appends text, joining it to the last run when the format is the same.
    void append(const QString& text, const CharFormat& format);
    bool operator==(const Paragraph&) const = default;
};

struct Document {
    QList<Paragraph> paragraphs;

    QString plainText() const; // paragraphs joined with '\n'
    bool operator==(const Document&) const = default;
};

} // namespace Rtf
