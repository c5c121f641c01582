#pragma once

#include <QString>

// The hyperlink and comment dialogs' markup, without widgets.
namespace LinkMarkup {

struct Fields {
    QString url; // ComboBox1; wins over the e-mail address
    QString email; // combobox3
    QString subject; // Edit6
    QString name; // Edit2: NAME, an anchor
    QString target; // ComboBox4; empty: none chosen
    QString style; // Edit4
    QString extra; // the dialog's extra attributes
    QString content; // edit7

    friend bool operator==(const Fields&, const Fields&) = default;
};

// <A HREF="..." ...>content</A> with the caret mark after the content.
QString build(const Fields& fields);

// <!--text--> with the caret mark after it (where the caret goes without
// one), so that a "|" of the text is never taken for it.
QString comment(const QString& text);

} // namespace LinkMarkup
