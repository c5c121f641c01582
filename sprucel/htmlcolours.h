#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// HTML colouring of the cleaned text: entities, comments, tag names,
// attribute names and values, each with the window's own colours.
class HtmlColours : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit HtmlColours(QTextDocument* document);

    enum class Part { Entity,
                      Comment,
                      Tag,
                      Attribute,
                      Value };
    static QTextCharFormat format(Part part);

protected:
    void highlightBlock(const QString& text) override;

private:
    // The state a line ends in, so comments, tags and quoted values may span lines.
    enum State { InText = 0,
                 InComment = 1,
                 InTag = 2,
                 InDoubleValue = 3,
                 InSingleValue = 4 };
};
