#pragma once

#include <QString>

// The attributes each markup dialog got from the attributes dialog, kept
// for the rest of the program's run (not reset when the dialog opens
// again, never shown) and added before the ">" of every start tag the
// dialog builds. One text per dialog; the lists dialog shares one for its
// "ol" and "dl" pages.
namespace ExtraAttributes {

enum class Dialog {
    Tbody,
    Tobrwst,
    Todnies,
    Tatrtext,
    Tmarquee,
    Ttbledit2,
    Tframe,
    Tiframe,
    Teditforms,
    Tfmem,
    Tflist,
    Twylicz,
    Tscript,
    Tlinia,
};
inline constexpr int kDialogs = 14;

QString get(Dialog dialog);
// Replaces the text, also with an empty one.
void set(Dialog dialog, const QString& text);

// The tag the dialog's attributes button passes (for Twylicz, its first page's).
QString tagOf(Dialog dialog);

// Back to the program's start (tests).
void clearAll();

} // namespace ExtraAttributes
