/*
 * Turns the window's choices into the text of the cleaner's configuration file, and picks the name
 * a cleaned result is saved under. cleanerOptions() is the one table of options. Its index i is
 * also the index into CleanerSettings::ticked and the row of the window's option list, so
 * defaults(), cleanerConfigText() and the window all depend on that single order.
 * cleanerConfigBytes() only encodes that text, and cleanedSavePath() adds an extension to a chosen
 * name that has none.
 */
#include "sprucel/cleanerconfig.h"

#include <QFileInfo>

const std::array<CleanerOption, kCleanerOptionCount>& cleanerOptions()
{
    // Built once, on the first call, and shared by every caller. The entries must fill all
    // kCleanerOptionCount places. Their order is the order of keys in the written file and of rows
    // in the window.
    static const std::array<CleanerOption, kCleanerOptionCount> options {{
        {QStringLiteral("Zawijaj bardzo długie literały w skryptach"), QStringLiteral("wrap-script-literals"), true},
        {QStringLiteral("Dodawaj wcięcia do tagów"), QStringLiteral("indent"), true},
        {QStringLiteral("Zawijaj atrybuty"), QStringLiteral("indent-attributes"), false},
        {QStringLiteral("Sprawdzaj jak plik XML"), QStringLiteral("input-xml"), false},
        {QStringLiteral("W napisach, zamieniaj ' i \" na &quot; i &#39;"), QStringLiteral("quote-marks"), true},
        {QStringLiteral("Dodawaj znak końca linii przed <BR>"), QStringLiteral("break-before-br"), false},
        {QStringLiteral("Zamieniaj nazwy tagów na duże litery"), QStringLiteral("uppercase-tags"), true},
        {QStringLiteral("Nazwy parametrów dużymi literami"), QStringLiteral("uppercase-attributes"), true},
        {QStringLiteral("Czyść HTML po edytorze WORD"), QStringLiteral("word-2000"), true},
        {QStringLiteral("Tagi reprezantacyjne (B, I...) zastępuj CSS"), QStringLiteral("clean"), true},
        {QStringLiteral("Usuwaj puste parametry"), QStringLiteral("drop-empty-paras"), true},
        {QStringLiteral("Znaczniki FONT, CENTER zastępuj CSS"), QStringLiteral("drop-font-tags"), true},
        {QStringLiteral("Zamykaj tekst w <P>"), QStringLiteral("enclose-text"), false},
        {QStringLiteral("Zamykaj bloki tekstu w <P>"), QStringLiteral("enclose-block-text"), false},
        {QStringLiteral("Naprawiaj popsute komentarze"), QStringLiteral("fix-bad-comments"), true},
        {QStringLiteral("W URL'ach: '\\' na '/'"), QStringLiteral("fix-backslash"), true},
    }};
    return options;
}

CleanerSettings CleanerSettings::defaults()
{
    CleanerSettings s;
    // Each box starts as the table marks it. altText stays empty and wrap stays 0, so the default
    // file gets "wrap: 0" and no alt-text line.
    for (int i = 0; i < kCleanerOptionCount; ++i)
        s.ticked[i] = cleanerOptions()[i].ticked;
    s.inlineTags = QStringLiteral("B I U CENTER FONT");
    s.blockTags = QStringLiteral("BODY HEAD HTML P TD TR TABLE");
    return s;
}

namespace {
// A line break inside a value would start a line of its own, i.e. another
// option (an error-file or output-file of someone else's choosing).
QString oneLine(QString value)
{
    // Each break becomes one space, so "a\r\nb" turns into "a  b": the value keeps its length and
    // stays on its own line.
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}
} // namespace

QString cleanerConfigText(const CleanerSettings& settings, const QString& reportPath, bool utf8Page)
{
    // Order of the file: one "name: yes" or "name: no" line per option in table order, then wrap,
    // the optional text values, the encoding, and the error file last.
    QStringList lines;
    for (int i = 0; i < kCleanerOptionCount; ++i)
        lines << cleanerOptions()[i].name + (settings.ticked[i] ? QStringLiteral(": yes") : QStringLiteral(": no"));
    lines << QStringLiteral("wrap: ") + QString::number(settings.wrap);
    // An empty value writes no line at all, rather than a key with nothing after it.
    if (!settings.altText.isEmpty())
        lines << QStringLiteral("alt-text: ") + oneLine(settings.altText);
    if (!settings.blockTags.isEmpty())
        lines << QStringLiteral("new-blocklevel-tags: ") + oneLine(settings.blockTags);
    if (!settings.inlineTags.isEmpty())
        lines << QStringLiteral("new-inline-tags: ") + oneLine(settings.inlineTags);
    lines << (utf8Page ? QStringLiteral("char-encoding: utf8") : QStringLiteral("char-encoding: raw"));
    // The report path always goes through oneLine(), since every run writes this line.
    lines << QStringLiteral("error-file: ") + oneLine(reportPath);
    QString text;
    // Every line, the last one too, ends with CR LF.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QByteArray cleanerConfigBytes(const CleanerSettings& settings, const QString& reportPath, bool utf8Page)
{
    return cleanerConfigText(settings, reportPath, utf8Page).toUtf8();
}

QString cleanedSavePath(const QString& chosen, int filterIndex)
{
    // Only the file's own name counts: a dot in a folder name is no extension.
    if (QFileInfo(chosen).fileName().contains(u'.'))
        return chosen;
    // Index 1 is the HTML filter and index 2 the XML filter, in the order
    // CleanupWindow::fileFilter() lists them. For example, "/docs/page" with index 1 gives
    // "/docs/page.html", while "/docs/page.htm", or any other index, comes back unchanged.
    if (filterIndex == 1)
        return chosen + QStringLiteral(".html");
    if (filterIndex == 2)
        return chosen + QStringLiteral(".xml");
    return chosen;
}
