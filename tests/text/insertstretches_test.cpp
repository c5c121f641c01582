/*
 * Tests InsertStretches::around, which takes the old UTF-8 bytes and new text split into two
 * pieces and returns the stretches to insert into the old bytes. The first test checks how many
 * stretches come back and that applying them rebuilds exactly a + b. The second checks that
 * nothing comes back when the new text is not the old one with insertions, or when the input is
 * small.
 */
#include "editor/text/insertstretches.h"

#include "tests/support/kit.h"

#include <QString>

namespace {

using InsertStretches::Added;
using InsertStretches::NewText;

// The old bytes with the stretches put in, back to front as the editor does.
QString applied(const QByteArray& old, const NewText& now, const std::vector<Added>& added)
{
    // Added::from and length index one string made of both pieces, so a stretch may take its text
    // from either piece, while Added::at is a byte offset into the old UTF-8.
    const QString joined = now.a.toString() + now.b.toString();
    QByteArray out = old;
    // Going from the last stretch to the first keeps the earlier byte offsets valid, since each
    // insertion only shifts bytes after it; this needs the stretches ordered by rising offset.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        out.insert(it->at, joined.mid(it->from, it->length).toUtf8());
    return QString::fromUtf8(out);
}

// A page past the size taken by pieces: Polish letters and a character
// outside the BMP on every line.
QString page(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("<p>zażółć \U0001F600 %1</p>\n").arg(i);
    return text;
}

TEST(InsertStretches, markupAroundOrThroughALargeSelectionGoesInAsInsertionsAlone)
{
    const QString old = page(3000);
    const QByteArray bytes = old.toUtf8();
    QString everyLine;
    // Each line ends in a newline, so SkipEmptyParts drops only the empty tail and everyLine is
    // the old page with "<li>" before each of its 3000 lines.
    for (const QString& line : old.split(u'\n', Qt::SkipEmptyParts))
        everyLine += QStringLiteral("<li>") + line + u'\n';
    const QString half = old.left(old.size() / 2);
    const struct {
        const char* name;
        QString a;
        QString b;
        // Expected count, e.g. "at every line" gives 3000 "<li>" stretches plus the trailing "|",
        // 3001 in all.
        std::size_t stretches;
    } cases[] = {
        {"around", QStringLiteral("<div>"), old + QStringLiteral("</div>"), 2},
        {"before only", QStringLiteral("<div>") + old, QString(), 1},
        {"after only", old, QStringLiteral("</div>"), 1},
        {"split between the pieces", QStringLiteral("<b>") + half, old.mid(half.size()) + QStringLiteral("</b>"), 2},
        {"at every line", everyLine, QStringLiteral("|"), 3001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NewText now {c.a, c.b};
        const std::vector<Added> added = InsertStretches::around(bytes, now);
        EXPECT_EQ(added.size(), c.stretches);
        EXPECT_EQ(applied(bytes, now, added), c.a + c.b);
    }
}

TEST(InsertStretches, noneWhereAReplacementServesBetter)
{
    const QString old = page(3000);
    const QByteArray bytes = old.toUtf8();
    QString changed = old;
    // Replacing letters and dropping most of the text are changes, not insertions, so no stretch
    // list can rebuild them.
    changed.replace(u'ż', u'z');
    QString spaced;
    for (const QChar c : old)
        spaced += QString(c) + u' ';
    const QString small = page(3);
    const struct {
        const char* name;
        QByteArray old;
        QString now;
    } cases[] = {
        {"a letter taken out", bytes, changed},
        {"a stretch after every character", bytes, spaced},
        {"a small selection", small.toUtf8(), QStringLiteral("<b>") + small + QStringLiteral("</b>")},
        {"far shorter", bytes, old.left(100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(InsertStretches::around(c.old, NewText {c.now, {}}).empty());
    }
}

} // namespace
