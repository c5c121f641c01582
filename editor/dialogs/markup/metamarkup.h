#pragma once

#include "editor/dialogs/markup/tagscan.h"

#include <QString>
#include <QStringList>

// The META and new-document setup dialogs' logic, without widgets.
namespace MetaMarkup {

struct Fields {
    bool charsetOn = false; // CheckBox1
    QString charset; // kodowaniebox
    bool refreshOn = false; // CheckBox2
    int seconds = 0; // SpinEdit1
    QString url; // adresedit
    bool descriptionOn = false; // CheckBox4
    QString description = QStringLiteral("Tu wpisz opis strony");
    bool keywordsOn = false; // CheckBox3
    QString keywords = QStringLiteral("Tu wpisz słowa kluczowe, oddzielając przecinkami");
    bool expiresOn = false; // CheckBox5
    QString expires = QStringLiteral("Data ważnosci np: Mon, 23 May 1999 22:42:11 GMT");
    bool generatorOn = false; // CheckBox6
    QString generator = QStringLiteral(" Filanda WEB Studio 1.0");
    bool authorOn = false; // CheckBox7
    QString author = QStringLiteral("Autor strony");
    // The address the page's refresh tag held, as read: written back as it
    // stands while adresedit still shows it.
    QString pageUrl;

    friend bool operator==(const Fields&, const Fields&) = default;
};

// The character sets of kodowaniebox's list.
const QStringList& charsets();
// A list item in the list's spelling (letters compared in any case), any
// other text as typed.
QString charsetText(const QString& typed);

// One line per ticked box, each ending with CR; "" for none.
QString lines(const Fields& fields);

struct Found {
    // From the first META start tag to the end of the last one.
    TagScan::Span span;
    Fields fields;
    // What else the stretch holds (TITLE, LINK, comments, META tags of other
    // names ...), in document order, each piece as written; blank runs
    // between the known META tags are dropped.
    QStringList kept;
};
Found read(const QString& documentText, const Fields& initial = {});

// What replaces the found stretch (or goes to the caret without one): the
// lines, then the kept pieces each on its own line, the caret mark last; ""
// when no box is ticked.
QString replacement(const QString& lines, const QStringList& kept);

// The new-document dialog's DOCTYPE list.
const QStringList& doctypes();

} // namespace MetaMarkup
