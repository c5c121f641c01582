/*
 * Parses and rewrites element text with "%(" name ")%" placeholders. walk is the one scanner: it
 * splits text into plain runs and closed placeholders. Collecting, filling and caret placement are
 * all built on it, so they share the same rules for nested and unclosed openers.
 */
#include "editor/dialogs/elements/elementtext.h"

#include "editor/dialogs/common/markuptext.h"

#include <functional>

namespace ElementText {

namespace {

const QString kOpen = QStringLiteral("%(");
const QString kClose = QStringLiteral(")%");

// Walks the text: plain stretches and closed placeholders, in order.
void walk(const QString& text, const std::function<void(QStringView plain)>& onPlain,
          const std::function<void(const QString& name, QStringView whole)>& onPlaceholder)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(kOpen, at);
        if (open < 0)
            break;
        // The close is sought only after the opener, so "%(a%(b)%" gives the name "a%(b". An
        // opener with no close stops the scan, and the rest, opener included, is passed on as
        // plain text.
        const qsizetype close = text.indexOf(kClose, open + kOpen.size());
        if (close < 0)
            break;
        onPlain(QStringView(text).mid(at, open - at));
        const qsizetype end = close + kClose.size();
        onPlaceholder(text.mid(open + kOpen.size(), close - open - kOpen.size()),
                      QStringView(text).mid(open, end - open));
        at = end;
    }
    // The trailing plain run is always delivered, even when it is empty.
    onPlain(QStringView(text).mid(at));
}

bool removedKind(const QString& name)
{
    // An empty name has no kind, so "%()%" stays in the filled text.
    if (name.isEmpty())
        return false;
    const QChar kind = name.front();
    return kind == Folder || kind == File || kind == NewDocument;
}

} // namespace

void CollectMacroParams(const QString& text, QStringList& list)
{
    walk(
        text, [](QStringView) {}, [&list](const QString& name, QStringView) { list << name; });
}

QStringList CollectMacroParams(const QString& text)
{
    QStringList list;
    CollectMacroParams(text, list);
    return list;
}

QStringList valueLabels(const QStringList& names)
{
    QStringList labels;
    for (const QString& name : names)
        if (name.startsWith(Value) && !labels.contains(name.mid(1)))
            labels << name.mid(1);
    return labels;
}

QString assembled(const QString& left, const QString& right, const QHash<QString, QString>& values)
{
    QString out;
    bool marked = false;
    walk(
        left,
        [&](QStringView plain) {
            // Placeholders arrive whole through the other callback, so a "|" inside one is never
            // taken as the caret. Only the first bar of the plain runs is replaced.
            const qsizetype bar = marked ? -1 : plain.indexOf(u'|');
            if (bar < 0) {
                out += plain;
                return;
            }
            out += plain.left(bar);
            out += MarkupText::Caret;
            out += plain.mid(bar + 1);
            marked = true;
        },
        [&](const QString&, QStringView whole) { out += whole; });
    out = filled(out, values);
    // Without an authored bar, the caret goes at the end of the filled left part, where the right
    // part begins.
    if (!marked)
        out += MarkupText::Caret;
    return out + filled(right, values);
}

QString filled(const QString& text, const QHash<QString, QString>& values)
{
    QString out;
    walk(
        text, [&](QStringView plain) { out += plain; },
        [&](const QString& name, QStringView whole) {
            // A v placeholder without an entry in values stays as written. Example: "%(vName)%"
            // with Name = "x" gives "x".
            if (name.startsWith(Value) && values.contains(name.mid(1)))
                out += values.value(name.mid(1));
            else if (!removedKind(name))
                out += whole;
        });
    return out;
}

} // namespace ElementText
