#pragma once

#include "platform/core/textfile.h"

#include <QByteArray>
#include <QString>

// The cleaned page as text and back. Pages are code page 1250, or
// ISO-8859-2 when they hold its Polish letters (as the editor saves them);
// every byte survives the round trip. A page in UTF-8 stays UTF-8.
struct ResultText {
    QString text; // lines joined with LF
    TextFile::Encoding encoding = TextFile::Encoding::Cp1250;
    bool iso = false; // code page bytes read as ISO-8859-2
    bool utf8Mark = false; // the UTF-8 page began with the byte order mark

    static ResultText fromBytes(const QByteArray& bytes);
    // What the cleaner made of a page: a UTF-8 page's result is UTF-8. One
    // that is not (fits false) is read as a code page, every byte kept.
    static ResultText fromCleaned(const QByteArray& bytes, bool utf8Page, bool* fits);
    // CR LF after every line. A character the code page cannot hold becomes
    // a numeric character reference rather than a question mark.
    QByteArray toBytes() const;
};
