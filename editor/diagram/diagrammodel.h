#pragma once

#include "editor/site/linkscanner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One picture shape of the page diagram, with its caption (and hint).
struct DiagramShape {
    enum Role { Page,
                Back,
                Target };
    // The pictures: a page or a local or web link, an image, an FTP, a mail
    // and a news address.
    enum Picture { PagePicture = 0,
                   ImagePicture = 1,
                   FtpPicture = 2,
                   MailPicture = 3,
                   NewsPicture = 4 };
    Role role = Target;
    int left = 0;
    int top = 0;
    int picture = PagePicture;
    QString text;
    // A double click draws the page the text names (links that may be local
    // pages; the back shape goes back instead).
    bool followable = false;
    bool operator==(const DiagramShape&) const = default;
};

// An arrow from one shape's right side to another's left side, both at half
// the picture's height (indices into the shapes).
struct DiagramArrow {
    int from = 0;
    int to = 0;
    bool operator==(const DiagramArrow&) const = default;
};

struct DiagramLayout {
    QList<DiagramShape> shapes;
    QList<DiagramArrow> arrows;
    // The page's title, when it has one (the last title read).
    std::optional<QString> title;
};

// Where the shapes of a page's diagram go and what they lead to, from the
// link scanner's symbols. No widgets: the window only draws it.
namespace DiagramModel {

inline constexpr int PictureWidth = 35;
inline constexpr int PictureHeight = 45;
inline constexpr int PageLeft = 100;
inline constexpr int BackLeft = 10;
inline constexpr int TargetLeft = 300;
inline constexpr int FirstTop = 5;
inline constexpr int TopStep = 70;

// The page at (100, middle), the back shape at (10, middle) when there is a
// page before it, and a column of link and image shapes at x 300, each 70
// below the one before, in the order of the symbols. `middle` is half the
// drawing area's height.
DiagramLayout build(const QList<LinkSymbol>& symbols, const QString& currentDocument, const QStringList& history,
                    int middle);

// The folder a page's relative links start from: the page's own folder,
// with "/" at the end; "\" counts as a separator too. Empty when the path
// names no folder.
QString folderOf(const QString& document);

// The shape of a link's text (the base already in front, "%20" decoded):
// its picture, whether it is followed, and the text it shows (a local
// target resolved against the folder).
DiagramShape linkShape(const QString& text, const QString& folder);

// What loading a page for the diagram meets.
enum class Load { Php,
                  Missing,
                  Readable };
Load check(const QString& path);
// The file a page's path names ("\" read as "/").
QString filePath(const QString& path);

} // namespace DiagramModel
