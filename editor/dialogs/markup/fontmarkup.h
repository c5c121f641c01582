#pragma once

#include <QString>
#include <QStringList>

// The font and marquee dialogs' markup, without widgets.
namespace FontMarkup {

// ComboBox1 of the font dialog, in its list's order; -1: none chosen.
enum SizeChoice { NoSize = -1,
                  IgnoreSize = 0,
                  Smaller = 1,
                  Larger = 2,
                  ExactSize = 3 };

struct FontFields {
    int sizeChoice = NoSize;
    int size = 0; // SpinEdit1
    bool colour = false; // CheckBox1 "kolo&r"
    QString colourText; // Panel1 through ColorToHtml
    QStringList faces; // ListBox1, in order
    QString style; // Edit4
    QString extra;
    QString selection;

    friend bool operator==(const FontFields&, const FontFields&) = default;
};

// The entries joined with ", " in list order.
QString JoinFontNames(const QStringList& names);

// <font ...>selection</font>, lower case, the caret mark after the selection.
QString buildFont(const FontFields& fields);

struct MarqueeFields {
    int align = -1; // ComboBox1: TOP, MIDDLE, BOTTOM
    int direction = -1; // ComboBox2: LEFT, RIGHT
    int behavior = -1; // ComboBox3: "w kółko", "raz i zatrzymaj", "odbijanie"
    QString bgcolor; // Panel1 through ColorToHtml
    int amount = 1; // SpinEdit5 SCROLLAMOUNT
    int delay = 1; // SpinEdit4 SCROLLDELAY
    int loop = 1; // SpinEdit7
    bool infinite = false; // CheckBox1 "&bez przerwy"
    QString style; // Edit4
    QString extra;
    QString content; // Edit1

    friend bool operator==(const MarqueeFields&, const MarqueeFields&) = default;
};

const QStringList& alignments();
const QStringList& directions();
const QStringList& behaviors(); // the Polish labels

// <MARQUEE ...>content</MARQUEE>, the caret mark after the content.
QString buildMarquee(const MarqueeFields& fields);

} // namespace FontMarkup
