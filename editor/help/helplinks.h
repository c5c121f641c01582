#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Page names and the insert links of the help window, apart from the
// browser so they can be checked on their own.
namespace HelpLinks {

inline constexpr char kMarker[] = "!doc_ins:";

// The file shown for a help page name ("pomoc.html", "html\e\img.htm"):
// the page under dane/pomoc when it exists (a name without an extension
// also as name.html), else dane/pomoc/nohelp.htm.
// A name with an empty, "." or ".." part never leaves the folder: it gives
// nohelp.htm too.
QString resolvePage(const QString& page);

// The text after the first marker of the address, percent-decoded (the
// browser reports "<", "|", blanks and Polish letters encoded): UTF-8, but
// a query after a raw "?" in the page's code page (UTF-8 or Windows-1250),
// or nothing when the address holds no marker.
std::optional<QString> markerText(const QUrl& url);

// Whether a page is one of our own: a local file under dane/pomoc or
// dane/dodatkowe.
bool isOwnPage(const QUrl& page);

// What the help window does with a navigation about to start from the
// page `current`.
struct Decision {
    enum Action { Open,
                  Cancel,
                  Insert } action
        = Open;
    QString text; // for Insert
};
// A marker address is never opened. Its text is inserted only when our own
// page is shown and the navigation is the main frame's: a remote page or a
// frame inside a page cannot write into the user's document.
Decision decide(const QUrl& target, bool mainFrame, const QUrl& current);

// An additional tool's name in the list: the file name without its last
// five characters.
QString toolName(const QString& fileName);

} // namespace HelpLinks
