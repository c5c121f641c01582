// Every glyph name the sources ask for is one that Glyphs draws: an unknown
// name gives a null icon, and its button then shows a text instead.
//
// The scan follows a name from where it is asked for (Glyphs::icon and
// Glyphs::pixmap, the dialogs' glyphButton, a "glyph" property, a command
// row's .glyph) back to its string literals: through the wrappers of a
// literal, a helper's or a lambda's parameter, an array, or a member of a
// struct whose rows are written in the same file. A request it cannot follow
// fails too, so a new way of naming glyphs has to be taught here.
#include "editor/services/glyphs.h"
#include "tests/support/kit.h"

#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The offset of the quote that ends the string or character literal
// starting at `i` (raw strings too).
qsizetype endOfLiteral(const QString& s, qsizetype i)
{
    const QChar quote = s.at(i);
    if (quote == u'"' && i > 0 && s.at(i - 1) == u'R') {
        const qsizetype open = s.indexOf(u'(', i);
        if (open > 0) {
            const QString end = u')' + s.mid(i + 1, open - i - 1) + u'"';
            const qsizetype at = s.indexOf(end, open);
            if (at >= 0)
                return at + end.size() - 1;
        }
    }
    for (++i; i < s.size() && s.at(i) != quote; ++i)
        if (s.at(i) == u'\\')
            ++i;
    return i;
}

// The text with comments blanked out (strings and line breaks kept), so
// offsets still give the right line.
QString withoutComments(const QString& s)
{
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == u'"' || c == u'\'') {
            i = endOfLiteral(out, i);
        } else if (c == u'/' && i + 1 < out.size() && out.at(i + 1) == u'/') {
            for (; i < out.size() && out.at(i) != u'\n'; ++i)
                out[i] = u' ';
        } else if (c == u'/' && i + 1 < out.size() && out.at(i + 1) == u'*') {
            for (; i < out.size() && !(out.at(i) == u'*' && i + 1 < out.size() && out.at(i + 1) == u'/'); ++i)
                if (out.at(i) != u'\n')
                    out[i] = u' ';
            if (i + 1 < out.size())
                out[i] = out[i + 1] = u' ';
            ++i;
        }
    }
    return out;
}

// The offset of the bracket closing the one at `open`, -1 when there is none.
qsizetype closingOf(const QString& s, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"' || c == u'\'') {
            i = endOfLiteral(s, i);
        } else if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']') {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

// "a, f(b, c), {d, e}" split at its top-level commas, each part trimmed.
QStringList topLevelParts(const QString& s)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"' || c == u'\'') {
            i = endOfLiteral(s, i);
        } else if (c == u'(' || c == u'{' || c == u'[' || c == u'<') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']' || c == u'>') {
            if (c != u'>' || (i > 0 && s.at(i - 1) != u'-'))
                --depth;
        } else if (c == u',' && depth == 0) {
            parts << s.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // A trailing comma ends the list without another part.
    const QString last = s.mid(start).trimmed();
    if (!last.isEmpty())
        parts << last;
    return parts;
}

// The arguments of the bracket group opening at `open`.
QStringList argumentsAt(const QString& s, qsizetype open)
{
    const qsizetype close = closingOf(s, open);
    return close < 0 ? QStringList() : topLevelParts(s.mid(open + 1, close - open - 1));
}

// "const QString& glyph = {}" and the like: the name it declares.
std::optional<QString> declaredName(const QString& part)
{
    static const QRegularExpression declaration(QStringLiteral(
        R"(^(?:const\s+)?[A-Za-z_][\w:]*(?:<[^()]*>)?(?:\s*[*&]+\s*|\s+)(?:const\s*[*&]*\s*)?([A-Za-z_]\w*)(?:\s*=.*)?$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto m = declaration.match(part);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

bool isParameterList(const QStringList& args)
{
    if (args.isEmpty())
        return false;
    for (const QString& a : args)
        if (!declaredName(a))
            return false;
    return true;
}

// The one literal of `"..."`, or nothing.
std::optional<QString> literal(const QString& expression)
{
    static const QRegularExpression one(QStringLiteral(R"re(^"([^"\\]*)"$)re"));
    const auto m = one.match(expression);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

// An argument that asks for no glyph at all.
bool noGlyph(const QString& expression)
{
    static const QStringList none = {QStringLiteral("{}"), QStringLiteral("QString()"), QStringLiteral("nullptr"),
                                     QStringLiteral("\"\"")};
    return none.contains(expression);
}

int lineAt(const QString& text, qsizetype offset) { return int(text.left(offset).count(u'\n')) + 1; }

struct Request {
    QString where; // file:line
    QString name;
};

class SourceFile {
public:
    SourceFile(QString path, const QString& text)
        : m_path(std::move(path))
        , m_text(withoutComments(text))
    {
    }

    // Every glyph name the file asks for, and the requests it could not follow.
    void scan(QList<Request>& names, QStringList& unresolved) const
    {
        const auto add = [&](qsizetype at, const QString& expression) {
            const QString where = m_path + QLatin1Char(':') + QString::number(lineAt(m_text, at));
            QStringList found;
            bool delegated = false;
            if (follow(expression, found, 0, delegated) && (!found.isEmpty() || delegated)) {
                for (const QString& n : found)
                    names.append({where, n});
            } else if (!noGlyph(expression)) {
                unresolved << where + QStringLiteral(": ") + expression;
            }
        };
        static const QRegularExpression request(
            QStringLiteral(R"(\bGlyphs::(?:icon|pixmap)\s*\(|\bglyphButton\s*\(|\bsetProperty\s*\(\s*"glyph"\s*,)"));
        for (auto it = request.globalMatch(m_text); it.hasNext();) {
            const auto m = it.next();
            const bool property = m.captured().startsWith(QLatin1String("setProperty"));
            const qsizetype open = m_text.indexOf(u'(', m.capturedStart());
            const QStringList args = argumentsAt(m_text, open);
            if (isParameterList(args))
                continue; // the helper's own definition or declaration
            const int index = property ? 1 : m.captured().startsWith(QLatin1String("glyphButton")) ? 2 : 0;
            if (index >= args.size()) {
                unresolved << m_path + QLatin1Char(':') + QString::number(lineAt(m_text, m.capturedStart()))
                                  + QStringLiteral(": ") + m.captured();
                continue;
            }
            add(m.capturedStart(), args.at(index));
        }
        // A row of a command table names its glyph itself.
        static const QRegularExpression row(QStringLiteral(R"(\.glyph\s*=\s*("[^"]*"))"));
        for (auto it = row.globalMatch(m_text); it.hasNext();) {
            const auto m = it.next();
            add(m.capturedStart(), m.captured(1));
        }
    }

private:
    // The literals an expression can stand for; false when it cannot be followed.
    bool follow(QString e, QStringList& found, int depth, bool& delegated) const
    {
        if (depth > 4)
            return false;
        static const QRegularExpression wrapper(QStringLiteral(
            R"(^(?:QStringLiteral|QString::fromLatin1|QString::fromUtf8|QLatin1String|QString|str)\s*\((.*)\)$)"),
            QRegularExpression::DotMatchesEverythingOption);
        for (auto m = wrapper.match(e); m.hasMatch(); m = wrapper.match(e))
            e = m.captured(1).trimmed();
        if (const auto l = literal(e)) {
            found << *l;
            return true;
        }
        static const QRegularExpression member(QStringLiteral(R"(^\w+\s*(?:\.|->)\s*(\w+)$)"));
        if (const auto m = member.match(e); m.hasMatch())
            return followMember(m.captured(1), found);
        static const QRegularExpression element(QStringLiteral(R"(^(\w+)\s*\[[^\]]*\]$)"));
        if (const auto m = element.match(e); m.hasMatch())
            return followArray(m.captured(1), found);
        static const QRegularExpression identifier(QStringLiteral(R"(^[A-Za-z_]\w*$)"));
        if (identifier.match(e).hasMatch())
            return followParameter(e, found, depth, delegated);
        return false;
    }

    // `name[] = {"a", "b"}`: every literal of the array.
    bool followArray(const QString& name, QStringList& found) const
    {
        const QRegularExpression array(QStringLiteral(R"(\b%1\s*\[\s*\w*\s*\]\s*=\s*\{)").arg(name));
        const auto m = array.match(m_text);
        if (!m.hasMatch())
            return false;
        const QStringList parts = argumentsAt(m_text, m.capturedEnd() - 1);
        for (const QString& p : parts) {
            const auto l = literal(p);
            if (!l)
                return false;
            found << *l;
        }
        return !parts.isEmpty();
    }

    // A parameter of a helper or a lambda: what every call of it passes there.
    bool followParameter(const QString& name, QStringList& found, int depth, bool& delegated) const
    {
        static const QRegularExpression opening(QStringLiteral(R"([\w\]]\s*\()"));
        bool any = false;
        for (auto it = opening.globalMatch(m_text); it.hasNext();) {
            const auto m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            const QStringList params = argumentsAt(m_text, open);
            if (!isParameterList(params))
                continue;
            int index = -1;
            for (int i = 0; i < params.size(); ++i)
                if (declaredName(params.at(i)) == name)
                    index = i;
            if (index < 0)
                continue;
            const QString callee = calleeBefore(open);
            if (callee.isEmpty())
                return false;
            // Its calls are requests of their own, wherever they are.
            if (callee == QLatin1String("glyphButton")) {
                delegated = true;
                return true;
            }
            const QRegularExpression call(QStringLiteral(R"(\b%1\s*\()").arg(callee));
            for (auto calls = call.globalMatch(m_text); calls.hasNext();) {
                const auto c = calls.next();
                const QStringList args = argumentsAt(m_text, c.capturedEnd() - 1);
                if (isParameterList(args) || index >= args.size() || noGlyph(args.at(index)))
                    continue;
                if (!follow(args.at(index), found, depth + 1, delegated))
                    return false;
                any = true;
            }
        }
        return any;
    }

    // The function's name before its parameter list, or the name a lambda
    // is kept under (`const auto button = [...](...)`).
    QString calleeBefore(qsizetype open) const
    {
        qsizetype i = open - 1;
        while (i >= 0 && m_text.at(i).isSpace())
            --i;
        if (i >= 0 && m_text.at(i) == u']') {
            int depth = 0;
            for (; i >= 0; --i) {
                if (m_text.at(i) == u']')
                    ++depth;
                else if (m_text.at(i) == u'[' && --depth == 0)
                    break;
            }
            --i;
            while (i >= 0 && m_text.at(i).isSpace())
                --i;
            if (i < 0 || m_text.at(i) != u'=')
                return {};
            --i;
            while (i >= 0 && m_text.at(i).isSpace())
                --i;
        }
        const qsizetype end = i + 1;
        while (i >= 0 && (m_text.at(i).isLetterOrNumber() || m_text.at(i) == u'_'))
            --i;
        return m_text.mid(i + 1, end - i - 1);
    }

    // A struct member: the rows written for it in this file, positional or
    // designated.
    bool followMember(const QString& member, QStringList& found) const
    {
        bool any = false;
        const QRegularExpression designated(QStringLiteral(R"(\.%1\s*=\s*("[^"]*"))").arg(member));
        for (auto it = designated.globalMatch(m_text); it.hasNext();) {
            found << *literal(it.next().captured(1));
            any = true;
        }
        static const QRegularExpression structure(QStringLiteral(R"(\bstruct\s*(\w*)\s*\{)"));
        const QRegularExpression declares(QStringLiteral(R"(\b%1\s*(?:=[^;]*)?$)").arg(member));
        for (auto it = structure.globalMatch(m_text); it.hasNext();) {
            const auto m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            const qsizetype close = closingOf(m_text, open);
            if (close < 0)
                continue;
            QStringList members = m_text.mid(open + 1, close - open - 1).split(u';');
            for (QString& d : members)
                d = d.trimmed();
            members.removeAll(QString());
            int index = -1;
            for (int i = 0; i < members.size(); ++i)
                if (declares.match(members.at(i)).hasMatch())
                    index = i;
            if (index < 0)
                continue;
            // Its rows: right after an unnamed struct, or an array of the named one.
            const QRegularExpression rowsAfter(QStringLiteral(R"(^\s*\w+\s*\[\s*\w*\s*\]\s*=\s*\{)"));
            const QRegularExpression rowsOf(QStringLiteral(R"(\b%1\s+\w+\s*\[\s*\w*\s*\]\s*=\s*\{)").arg(m.captured(1)));
            const auto rows = m.captured(1).isEmpty() ? rowsAfter.match(m_text.mid(close + 1))
                                                      : rowsOf.match(m_text);
            if (!rows.hasMatch())
                return false;
            const qsizetype rowsOpen
                = (m.captured(1).isEmpty() ? close + 1 : 0) + rows.capturedEnd() - 1;
            for (const QString& r : argumentsAt(m_text, rowsOpen)) {
                if (!r.startsWith(u'{'))
                    return false;
                const QStringList fields = topLevelParts(r.mid(1, r.size() - 2));
                if (index >= fields.size() || noGlyph(fields.at(index)))
                    continue;
                const auto l = literal(fields.at(index));
                if (!l)
                    return false;
                found << *l;
                any = true;
            }
        }
        return any;
    }

    QString m_path;
    QString m_text;
};

QList<Request> requestsIn(const QString& root, QStringList& unresolved)
{
    QList<Request> names;
    const QStringList folders = {QStringLiteral("editor"), QStringLiteral("platform"), QStringLiteral("ftp"),
                                 QStringLiteral("gifweave"), QStringLiteral("pomrel"), QStringLiteral("sprucel")};
    for (const QString& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            SourceFile(path.mid(root.size() + 1), QString::fromUtf8(f.readAll())).scan(names, unresolved);
        }
    }
    return names;
}

} // namespace

TEST(GlyphNames, EveryNameTheSourcesAskForIsDrawn)
{
    QStringList unresolved;
    const QList<Request> requests = requestsIn(Kit::sourceDir(), unresolved);
    EXPECT_TRUE(unresolved.isEmpty()) << "glyph requests the scan cannot follow:\n"
                                      << unresolved.join(QLatin1Char('\n')).toStdString();
    const QStringList names = Glyphs::names();
    const QSet<QString> drawn(names.cbegin(), names.cend());
    QStringList missing;
    for (const Request& r : requests)
        if (!drawn.contains(r.name))
            missing << r.where + QStringLiteral(": \"") + r.name + QLatin1Char('"');
    EXPECT_TRUE(missing.isEmpty()) << "glyphs asked for and not drawn:\n" << missing.join(QLatin1Char('\n')).toStdString();
    // The scan sees the requests it is meant to: the command table's rows,
    // a helper's parameter, a struct's rows, an array and a plain literal.
    const auto asked = [&](const QString& file, const QString& name) {
        for (const Request& r : requests)
            if (r.where.startsWith(file + QLatin1Char(':')) && r.name == name)
                return true;
        return false;
    };
    EXPECT_TRUE(asked(QStringLiteral("editor/window/commandtable.cpp"), QStringLiteral("quicktable")));
    EXPECT_TRUE(asked(QStringLiteral("editor/dialogs/forms/listsdialog.cpp"), QStringLiteral("sort")));
    EXPECT_TRUE(asked(QStringLiteral("editor/site/projectmanager.cpp"), QStringLiteral("docinfo")));
    EXPECT_TRUE(asked(QStringLiteral("editor/site/linkcheckerwindow.cpp"), QStringLiteral("verify")));
    EXPECT_TRUE(asked(QStringLiteral("editor/site/documentinfodialog.cpp"), QStringLiteral("image")));
    EXPECT_TRUE(asked(QStringLiteral("editor/diagram/pagediagramwindow.cpp"), QStringLiteral("docinfo")));
    EXPECT_TRUE(asked(QStringLiteral("editor/preview/previewpage.cpp"), QStringLiteral("reload")));
    EXPECT_TRUE(asked(QStringLiteral("editor/help/helpbrowser.cpp"), QStringLiteral("dock")));
}

TEST(GlyphNames, EveryDrawnGlyphPaintsSomething)
{
    for (const QString& name : Glyphs::names()) {
        const QImage picture = Glyphs::pixmap(name, 16).toImage();
        bool painted = false;
        for (int y = 0; y < picture.height() && !painted; ++y)
            for (int x = 0; x < picture.width() && !painted; ++x)
                painted = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << name.toStdString();
        EXPECT_FALSE(Glyphs::icon(name).isNull()) << name.toStdString();
    }
}

// A command's icon paints only the size it is asked for; what it gives must
// be what the icon of all three sizes gives, in any size and mode, asked in
// any order.
TEST(GlyphNames, ACommandIconAnswersAsItsThreeSizesDo)
{
    const QString name = QStringLiteral("save");
    QIcon full;
    for (int size : {16, 24, 32})
        full.addPixmap(Glyphs::pixmap(name, size));
    const QIcon lazy = Glyphs::icon(name);
    EXPECT_EQ(lazy.availableSizes(), full.availableSizes());
    const int sizes[] = {20, 16, 8, 32, 48, 24, 17, 28};
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        for (int size : sizes) {
            const QSize asked(size, size);
            EXPECT_EQ(lazy.actualSize(asked, mode), full.actualSize(asked, mode)) << size;
            EXPECT_EQ(lazy.pixmap(asked, mode).toImage(), full.pixmap(asked, mode).toImage())
                << "size " << size << ", mode " << int(mode);
        }
    // Drawn into a button's rectangle as well.
    for (int size : {16, 22}) {
        QImage drawnLazy(size, size, QImage::Format_ARGB32_Premultiplied);
        QImage drawnFull = drawnLazy;
        drawnLazy.fill(Qt::transparent);
        drawnFull.fill(Qt::transparent);
        {
            QPainter p(&drawnLazy);
            lazy.paint(&p, QRect(0, 0, size, size));
        }
        {
            QPainter p(&drawnFull);
            full.paint(&p, QRect(0, 0, size, size));
        }
        EXPECT_EQ(drawnLazy, drawnFull) << size;
    }
}
