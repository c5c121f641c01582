#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// What the document information dialog shows of a saved page: download
// times, the files the page draws in, and the notes kept beside it in
// <page>.info. No widgets.
namespace DocumentInfo {

// Bytes per second of the five modem speeds, in column order.
inline constexpr double kSpeeds[5] = {1843.2, 3686.4, 4684.8, 7168, 14720};

// "0.##" with the locale's decimal separator and no thousands separator.
QString decimal(double value, const QLocale& locale = QLocale::system());
// Bytes in kilobytes, "18KB".
QString kilobytes(qint64 bytes, const QLocale& locale = QLocale::system());
// Seconds at each speed, unrounded (decimal() rounds what is shown).
QList<double> times(qint64 bytes);

struct Element {
    enum Picture { Image = 0,
                   Page = 1,
                   Other = 2,
                   Total = 3 };
    QString caption;
    int picture = Other;
    qint64 size = 0;
};
// SRC and BACKGROUND of any tag and HREF of LINK, without "//" values, in
// document order, sized from the page's folder (0 when missing). The page
// as UTF-8.
QList<Element> pageElements(QByteArrayView utf8, const QString& folder);

// The page's path with ".info" in place of its extension.
QString notesPath(const QString& documentPath);

struct Notes {
    QString author;
    QDate expires;
    QStringList lines;
};
// Empty fields and today when the file or a value is missing.
Notes readNotes(const QString& documentPath);
bool writeNotes(const QString& documentPath, const Notes& notes, QString* error = nullptr);

QString joinCommaText(const QStringList& items);

} // namespace DocumentInfo
