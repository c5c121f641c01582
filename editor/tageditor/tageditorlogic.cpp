/*
 * Widget-free helpers for the tag editor panel. They list the tag box names, build the start tag
 * and optional end tag from rows, parse default values out of a row's description, make menu
 * captions, and decide which row names offer the file, colour and style commands.
 */
#include "editor/tageditor/tageditorlogic.h"

#include "editor/dialogs/common/tagdefinition.h"

namespace TagEditorLogic {

const QStringList& tagBoxNames()
{
    // Names keep their case as written. isKnownTag compares them ignoring case.
    static const QStringList names = QStringLiteral(
                                         "A ABBR access ACRONYM ADDRESS anchor APPLET AREA B BASE BASEFONT BDO BGSOUND BIG BLOCKQUOTE BODY BR BUTTON "
                                         "CAPTION card CENTER CITE CODE COL COLGROUP DD DEL DFN DIR DIV DL do DT EM FIELDSET FONT FORM FRAME FRAMESET "
                                         "go H1 H2 H3 H4 H5 H6 HEAD HR HTML I IFRAME IMG INPUT INS ISINDEX KBD LABEL LEGEND LI LINK MAP MENU META "
                                         "NOFRAMES noop NOSCRIPT OBJECT OL onevent OPTGROUP OPTION P PARAM postfield PRE prev Q refresh S SAMP SCRIPT "
                                         "SELECT setvar SMALL SPAN STRIKE STRONG STYLE SUB SUP TABLE TBODY TD template TEXTAREA TFOOT TH THEAD timer "
                                         "TITLE TR TT U UL UL")
                                         .split(u' ');
    return names;
}

bool isKnownTag(const QString& name) { return tagBoxNames().contains(name, Qt::CaseInsensitive); }

bool isVoidTag(const QString& name)
{
    static const QStringList voids = {"!--", "!DOCTYPE", "IFRAME", "META", "INPUT", "BR", "HR", "IMG", "FRAME"};
    // The name is compared in uppercase, so "img" matches "IMG".
    return voids.contains(name.toUpper());
}

QString startTag(const QString& tag, const QList<Row>& rows)
{
    QString text = QLatin1Char('<') + tag;
    // A value writes name="value". An empty value writes the name alone only for bare rows, and is
    // dropped otherwise. Rows (href, "a.htm") and (checked, "", bare) give <a href="a.htm"
    // checked>.
    for (const Row& r : rows) {
        if (!r.value.isEmpty())
            text += QLatin1Char(' ') + r.name + QStringLiteral("=\"") + r.value + QLatin1Char('"');
        else if (r.bare)
            text += QLatin1Char(' ') + r.name;
    }
    return text + QLatin1Char('>');
}

QString assignText(const QString& tag, const QList<Row>& rows, bool hasSelection)
{
    // The caret marker is U+E000, so a "|" in a value stays the value's.
    const QString start = startTag(tag, rows) + QChar(0xE000);
    // No end tag follows when a selection is being replaced or the tag is in the void list.
    if (hasSelection || isVoidTag(tag))
        return start;
    return start + QStringLiteral("</") + tag + QLatin1Char('>');
}

QStringList defaultValues(const QString& description)
{
    // Values are read from four characters after "np." up to the first ")". In "kolor (np. red,
    // blue)" that is "red, blue", which becomes "red|blue" before splitting. If the first ")"
    // comes before that point, the result is empty.
    const qsizetype np = description.indexOf(QStringLiteral("np."));
    const qsizetype close = description.indexOf(u')');
    if (np < 0 || close < 0)
        return {};
    const qsizetype from = np + 4;
    QString text = close > from ? description.mid(from, close - from) : QString();
    text.replace(QStringLiteral(", "), QStringLiteral("|"));
    text.remove(u' ');
    if (text.isEmpty() || text == QLatin1String("not"))
        return {};
    QStringList values = TagDefinitionFile::splitValues(text);
    values.removeAll(QStringLiteral("tumusiszwpisać"));
    return values;
}

QString menuCaption(const QString& value)
{
    QString caption = value;
    return caption.replace(u'&', QStringLiteral("&&"));
}

bool allowsFile(const QString& name)
{
    const QString up = name.toUpper();
    // SRC and HREF match in any case, but BACKGROUND only exactly.
    return up == QLatin1String("SRC") || up == QLatin1String("HREF") || name == QLatin1String("BACKGROUND");
}

bool allowsColor(const QString& name)
{
    // Any name containing COLOR in any case qualifies. ALINK and VLINK must match exactly.
    return name.toUpper().contains(QLatin1String("COLOR")) || name == QLatin1String("ALINK")
        || name == QLatin1String("VLINK");
}

bool allowsStyle(const QString& name) { return name.toUpper().contains(QLatin1String("STYLE")); }

} // namespace TagEditorLogic
