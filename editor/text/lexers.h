#pragma once

#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerhtml.h>

// The PHP highlighter: the whole text is PHP.
class PhpScriptLexer : public QsciLexerHTML {
    Q_OBJECT
public:
    using QsciLexerHTML::QsciLexerHTML;
    const char* language() const override { return "PHP"; }
    const char* lexer() const override { return "phpscript"; }
};

// The CSS highlighter: one style per CssScanner token, so numbers and
// strings get colours of their own. Each line keeps the scanner's state at
// its end, so styling can start again at any line.
class CssLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    using QsciLexerCustom::QsciLexerCustom;
    const char* language() const override { return "CSS"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;
};
