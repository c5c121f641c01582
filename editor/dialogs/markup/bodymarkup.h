#pragma once

#include "editor/dialogs/markup/tagscan.h"

#include <QString>
#include <QStringList>

// The BODY dialog's logic without widgets: the start tag it builds and the
// reading of a document's BODY tag into its fields.
namespace BodyMarkup {

// One of the five colours: written when ticked, as its text ("#RRGGBB" from
// the palette, or the value read from the document while no other colour
// was picked, so a name the palette cannot read is written back as it was).
struct Colour {
    bool on = false;
    QString text;

    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Margin {
    bool on = false;
    int value = 0;

    friend bool operator==(const Margin&, const Margin&) = default;
};

struct Fields {
    bool background = false; // CheckBox1
    QString backgroundFile; // Edit1
    Colour bgcolor {false, QStringLiteral("#FFFFFF")}; // CheckBox2 / Panel1
    Colour text {false, QStringLiteral("#000000")}; // CheckBox3 / Panel2
    Colour link {false, QStringLiteral("#0000FF")}; // CheckBox4 / Panel3
    Colour alink {false, QStringLiteral("#FF0000")}; // CheckBox5 / Panel4
    Colour vlink {false, QStringLiteral("#408080")}; // CheckBox6 / Panel5
    Margin left; // CheckBox7 / SpinEdit1 LEFTMARGIN
    Margin top; // CheckBox9 / SpinEdit2 TOPMARGIN
    Margin width; // CheckBox8 / SpinEdit3 MARGINWIDTH
    Margin height; // CheckBox10 / SpinEdit4 MARGINHEIGHT
    QString style; // Edit4
    // Parameters of the document's tag the dialog does not edit, as written.
    QStringList kept;
    QString extra; // the dialog's extra attributes
    friend bool operator==(const Fields&, const Fields&) = default;
};

// "<BODY ...>"; with closeBody (nothing selected) the caret mark and
// "</BODY>" follow, else the caret mark ends the text. A kept parameter that
// the extra attributes name again is left out.
QString build(const Fields& fields, bool closeBody);

struct Found {
    TagScan::Span span; // the first BODY start tag, if any
    Fields fields;
};
// The document's first BODY start tag read into fields that start as given.
Found read(const QString& documentText, const Fields& initial = {});

} // namespace BodyMarkup
