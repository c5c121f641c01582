#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Reading LIST lines and remote paths, as both FTP programs do it.

// The components of a path: the texts before each "/" or "\" in turn (an
// empty text where the path begins with a separator or has two in a row);
// the text after the last separator is not included.
QStringList potnij(const QString& path);

// The text from the last "." to the end, empty when there is none.
QString NameExtension(const QString& name);
// The image of a file in the remote list, by its exact extension.
int IconForFile(const QString& name);
// "Jan" -> "Sty" ...; any other text gives an empty month.
QString PolishMonth(const QString& month);

// One entry of a LIST reply. Unix lines ("-rw-r--r-- 1 u g 1234 Jan 5
// 12:34 my file.txt") are read around their date: the size stands before the
// month, the name is the rest of the line after the time or year, blanks
// inside it kept; the kind is the type character. DOS lines ("01-05-03
// 12:34PM <DIR> name") are read by their columns. "total N" and lines of no
// known form give no entry.
struct ListingEntry {
    enum class Kind { File,
                      Folder,
                      Link,
                      Other };
    QByteArray rawName; // as the server sent it (a link without " -> target")
    QString name; // for display
    Kind kind = Kind::File;
    QString permissions; // the line up to and including its first blank
    QString day;
    QString month; // Polish abbreviation, empty when unknown
    QString timeOrYear;
    QString sizeText; // "0" when the line has none
    qint64 size = 0;

    bool isFolder() const { return kind == Kind::Folder; }
};
// The entry of a raw LIST line; decode turns the name's bytes into text
// (UTF-8 when empty).
std::optional<ListingEntry> ParseListingBytes(const QByteArray& line,
                                              const std::function<QString(const QByteArray&)>& decode = {});

// The fields of a LIST line, as the remote list shows them.
struct ListingFields {
    QString name;
    QString time;
    QString day;
    QString month;
    QString size; // "0" when the line has none
    QString permissions; // up to and including the first blank
};
ListingFields SplitListingLine(const QString& line);

// One item of sitepush's remote list.
struct ListingItem {
    QString name;
    QString date; // day, Polish month, time or year
    QString permissions;
    QString sizeText; // the size for a file, "folder" for a folder
    bool isFile = false;
    int image = 0;
};
// The item of an entry or a LIST line; nothing for ".", ".." and lines that
// are not entries.
ListingItem ItemForEntry(const ListingEntry& entry);
std::optional<ListingItem> ParseListingLine(const QString& line);

// quickpush's reading of a LIST line: the name and whether it is a folder
// (the whole line as the name when it is of no known form).
struct ListLineName {
    QString name;
    bool isFolder = false;
};
ListLineName NameFromListLine(const QString& line);
