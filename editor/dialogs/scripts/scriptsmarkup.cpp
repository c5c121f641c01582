/*
 * Builds the inserted texts of the script and media dialogs by joining strings from their field
 * structs with MarkupText's attribute helpers. Nothing in the fields is escaped. Line breaks
 * inside the SCRIPT and OBJECT texts are single CR characters. Only dialogCall ends without the
 * caret.
 */
#include "editor/dialogs/scripts/scriptsmarkup.h"

#include "editor/dialogs/common/markuptext.h"

#include <algorithm>

using MarkupText::attribute;
using MarkupText::attributeIfSet;

namespace ScriptsMarkup {

const char* const kFlashCodebase = "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0";
const char* const kFlashPluginsPage = "https://www.macromedia.com/go/getflashplayer";

QString script(const ScriptFields& f)
{
    // The order is fixed: LANGUAGE, TYPE, then SRC only when it is set, then the extra text
    // exactly as typed, with nothing put before it, then the opening of the hiding comment.
    QString out = QStringLiteral("<SCRIPT") + attribute(QStringLiteral("LANGUAGE"), f.language)
        + attribute(QStringLiteral("TYPE"), f.type) + attributeIfSet(QStringLiteral("SRC"), f.source)
        + f.extra + QStringLiteral(">\r       <!--\r");
    if (!f.comment.isEmpty())
        out += QStringLiteral("/*") + f.comment + QStringLiteral("*/\r");
    return out + QStringLiteral("       -->\r</SCRIPT>") + MarkupText::Caret;
}

QString featureName(int index)
{
    static const char* const names[kFeatures] = {"menubar", "toolbar", "scrollbars", "resizable",
                                                 "status", "location", "directories", "copyhistory"};
    return QString::fromLatin1(names[index]);
}

QString windowOpen(const WindowOpenFields& f)
{
    QString features;
    // Checked features are written in table order and joined by commas. For example, menubar and
    // status checked with width 300 and height 200 give "menubar,status,height=200,width=300".
    for (int i = 0; i < kFeatures; ++i) {
        if (!f.features[i])
            continue;
        if (!features.isEmpty())
            features += u',';
        features += featureName(i);
    }
    // A width of 0 means no size: height and width are both dropped, even when height is nonzero.
    if (f.width != 0)
        features += QStringLiteral(",height=%1,width=%2").arg(f.height).arg(f.width);
    return QStringLiteral("window.open(\"") + f.address + QStringLiteral("\",\"") + f.name + QStringLiteral("\",\"")
        + features + QStringLiteral("\")") + MarkupText::Caret;
}

QString dialogCall(DialogKind kind, const QString& message, const QString& defaultValue)
{
    // Only the prompt uses the default value; confirm and alert ignore it.
    switch (kind) {
    case DialogKind::Confirm: return QStringLiteral("confirm(\"") + message + QStringLiteral("\")");
    case DialogKind::Alert: return QStringLiteral("alert(\"") + message + QStringLiteral("\")");
    case DialogKind::Prompt:
        return QStringLiteral("prompt(\"") + message + QStringLiteral("\",\"") + defaultValue + QStringLiteral("\")");
    }
    return {};
}

QString bgsound(const SoundFields& f)
{
    QString out = QStringLiteral("<BGSOUND") + attributeIfSet(QStringLiteral("SRC"), f.file);
    // Endless writes INFINITE whatever loops holds. Otherwise loops is written as a number, so 3
    // gives LOOP "3" and 0 gives "0".
    out += f.endless ? QStringLiteral(" LOOP=\"INFINITE\">")
                     : attribute(QStringLiteral("LOOP"), QString::number(f.loops)) + u'>';
    return out + MarkupText::Caret;
}

QString flash(const FlashFields& f)
{
    QString out = QStringLiteral("<OBJECT CLASSID=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"")
        + QLatin1String(kFlashCodebase) + QStringLiteral("\">\r");
    out += QStringLiteral("<PARAM NAME=movie VALUE=\"") + f.movie + QStringLiteral("\">\r");
    // Unquoted, "auto low" would be read as the value "auto" and an attribute "low".
    const bool blank = std::any_of(f.quality.begin(), f.quality.end(), [](QChar c) { return c.isSpace(); });
    out += QStringLiteral("<PARAM NAME=quality VALUE=") + (blank ? u'"' + f.quality + u'"' : f.quality)
        + QStringLiteral(">\r");
    // PLAY and LOOP params are written only when true; a false value is never written.
    if (f.play)
        out += QStringLiteral("<PARAM NAME=\"PLAY\" VALUE=\"true\">\r");
    if (f.loop)
        out += QStringLiteral("<PARAM NAME=\"LOOP\" VALUE=\"true\">\r");
    out += QStringLiteral("<EMBED") + attributeIfSet(QStringLiteral("SRC"), f.movie)
        + attributeIfSet(QStringLiteral("QUALITY"), f.quality) + QStringLiteral(" pluginspage=\"")
        + QLatin1String(kFlashPluginsPage) + QStringLiteral("\" type=\"application/x-shockwave-flash\"");
    return out + QStringLiteral("></EMBED></OBJECT>") + MarkupText::Caret;
}

QString rule(const RuleFields& f)
{
    QString out = QStringLiteral("<HR") + attributeIfSet(QStringLiteral("ALIGN"), f.align);
    // A size or width of 0 means none. A width of 50 gives WIDTH "50%" with percent set and "50"
    // without it.
    if (f.size != 0)
        out += attribute(QStringLiteral("SIZE"), QString::number(f.size));
    if (f.width != 0)
        out += attribute(QStringLiteral("WIDTH"), QString::number(f.width) + (f.percent ? QStringLiteral("%") : QString()));
    if (!f.shaded)
        out += QStringLiteral(" NOSHADE");
    // A style is followed by a space, so the extra text stays apart from it. With no style, the
    // extra text follows the previous attribute directly.
    if (!f.style.isEmpty())
        out += attribute(QStringLiteral("STYLE"), f.style) + u' ';
    return out + f.extra + u'>' + MarkupText::Caret;
}

} // namespace ScriptsMarkup
