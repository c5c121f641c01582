#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reading LIST lines and remote paths, as both FTP programs do it.

// The components of a path: the texts before each "/" or "\" in turn (an
// empty text where the path begins with a separator or has two in a row);
// the text after the last separator is not included.
QStringList potnij(const QString& path);
inline QStringList SplitPath(const QString& path) { return potnij(path); }

// The text with every occurrence of the one-character pattern replaced.
QString ReplaceAllText(QChar pattern, const QString& replacement, const QString& text);

// The text from the last "." to the end, empty when there is none.
QString NameExtension(const QString& name);
// The image of a file in the remote list, by its exact extension.
int IconForFile(const QString& name);
// "Jan" -> "Sty" ...; any other text gives an empty month.
QString PolishMonth(const QString& month);

// The fields of a LIST line read from its end: the name walk (blanks inside
// a name are dropped; a blank after a digit ends the name), then time or
// year, day, month and size; and the permission field from the front.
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
// The item of a LIST line, nothing for an empty name, "." or "..".
std::optional<ListingItem> ParseListingLine(const QString& line);

// quickpush's reading of a LIST line: Unix lines lose eight leading fields,
// DOS lines (date, time, "<DIR>" or size, name) three.
struct ListLineName {
    QString name;
    bool isFolder = false;
};
ListLineName NameFromListLine(const QString& line);
