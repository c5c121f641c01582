#pragma once

#include "pomrel/rtf/htmlcolorconverter.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QTextDocument;

// Writes a rich-text document as HTML lines: one "<BR>" line per line of
// text (a paragraph, or a part of it ended by a line break), FONT runs with
// B, I, STRIKE and U, P paragraphs and LI items. The document is only read.
class HtmlExport {
public:
    // defaultColor is the colour of text that has none of its own.
    QStringList buildHtmlLines(const QTextDocument& document, const QColor& defaultColor, const QString& title);
    // Writes the lines in code page 1250 with CR LF, replacing the file
    // whole; false with the reason when it cannot.
    bool saveAsHtml(const QTextDocument& document, const QColor& defaultColor, const QString& title,
                    const QString& path, QString* error = nullptr);

    // Text for HTML: "<" ">" and a lone "&" escaped, characters outside
    // code page 1250 as numeric references.
    static QString htmlText(const QString& text);

    struct Font {
        QColor color;
        QString name;
        int size = 0;
        bool bold = false;
        bool italic = false;
        bool strike = false;
        bool underline = false;
    };
    struct ParagraphState {
        int alignment = 0; // 0 left, 1 right, 2 centre
        int numbering = 0; // 0 none, 1 bullet
    };

private:
    QString fontOpening(const Font& font);
    QString paragraphOpening(const ParagraphState& state);
    static bool fontDiffers(const Font& a, const Font& b);
    static bool paragraphDiffers(const ParagraphState& a, const ParagraphState& b);
    // The character at i (two for a surrogate pair, counted in *length).
    static QString htmlChar(const QString& line, qsizetype i, qsizetype* length);

    HtmlColorConverter m_colors;
    QString m_fontClosing;
    QString m_paragraphClosing;
};
