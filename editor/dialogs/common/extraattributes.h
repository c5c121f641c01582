#pragma once

#include <QString>

class EditorServices;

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

// The attributes button of a markup dialog: the attributes dialog for the
// tag, its result kept as the dialog's extra attributes (replacing the
// former text, also with an empty one).
void EditExtraAttributes(EditorServices& services, ExtraAttributes::Dialog dialog, const QString& tag);
