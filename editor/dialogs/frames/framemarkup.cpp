/*
 * Implements the frames editor's scale model and the tag builders of the FRAMESET, FRAME and
 * IFRAME dialogs. A table with one row per region gives its page, how it sits, its designed free
 * size and how its boxes read. The constructor seeds the sizes from that table, and select with
 * the two setters turns box values back into sizes. rect derives each region's rectangle from
 * those sizes on every call, and block turns the showing page's rectangles into truncated
 * percentages. The FrameMarkup functions join struct fields into tag text.
 */
#include "editor/dialogs/frames/framemarkup.h"

#include "editor/dialogs/common/markuptext.h"

#include <QStringList>

#include <algorithm>

namespace {

using R = FrameLayoutModel::Region;

// Top and Bottom strips have a free height, a Left column has a free width, and Fill takes the
// rest, so its m_size stays 0 and no setter changes it.
enum class Place { Top,
                   Bottom,
                   Left,
                   Fill };

struct RegionRow {
    FrameLayoutModel::Page page;
    const char* objectName;
    Place place;
    int size; // the designed free size
    bool widthBox;
    bool heightBox;
    bool widthPercent; // else a third
    bool heightPercent;
    bool widthHundred; // MenuBottom's width box shows 100
};

// row() indexes this table by the Region value, so the rows must follow the enum's order, one per
// region.
constexpr RegionRow kRegionRows[FrameLayoutModel::kRegions] = {
    {FrameLayoutModel::Menu, "Panel2", Place::Top, 51, false, true, true, true, false},
    {FrameLayoutModel::Menu, "Panel4", Place::Left, 69, true, false, false, false, false},
    {FrameLayoutModel::Menu, "panel5", Place::Fill, 0, false, false, false, false, false},
    {FrameLayoutModel::Menu, "Panel3", Place::Bottom, 40, false, true, false, false, true},
    {FrameLayoutModel::Footer, "Panel6", Place::Fill, 0, false, false, true, true, false},
    {FrameLayoutModel::Footer, "Panel1", Place::Bottom, 41, false, true, true, true, false},
    {FrameLayoutModel::Vertical, "Panel7", Place::Top, 129, false, true, true, true, false},
    {FrameLayoutModel::Vertical, "Panel8", Place::Fill, 0, false, false, true, true, false},
    {FrameLayoutModel::Horizontal, "Panel9", Place::Left, 135, true, false, false, true, false},
    {FrameLayoutModel::Horizontal, "Panel10", Place::Fill, 0, true, false, true, true, false},
};

const RegionRow& row(R r) { return kRegionRows[r]; }

} // namespace

// Trace for the default selection: MenuTop is 51 high, so select shows 51 * 100 / 300 = 17, and
// the height setter writes back clampedTriple(17, 300 - 40) = 51, which leaves the designed size.
FrameLayoutModel::FrameLayoutModel()
{
    for (int r = 0; r < kRegions; ++r)
        m_size[size_t(r)] = kRegionRows[r].size;
    select(MenuTop);
}

FrameLayoutModel::Page FrameLayoutModel::pageOf(Region region) { return row(region).page; }
QString FrameLayoutModel::objectName(Region region) { return QString::fromLatin1(row(region).objectName); }
bool FrameLayoutModel::widthBoxEnabled(Region region) { return row(region).widthBox; }
bool FrameLayoutModel::heightBoxEnabled(Region region) { return row(region).heightBox; }

// Menu defaults: MenuLeft is {0, 51, 69, 300 - 51 - 40 = 209} and MenuRight is {69, 51, 273 - 69 =
// 204, 209}. Changing one strip moves its neighbours at once.
QRect FrameLayoutModel::rect(Region region) const
{
    const int W = kPageWidth;
    const int H = kPageHeight;
    switch (region) {
    case MenuTop:
        return {0, 0, W, m_size[MenuTop]};
    case MenuBottom:
        return {0, H - m_size[MenuBottom], W, m_size[MenuBottom]};
    case MenuLeft:
        return {0, m_size[MenuTop], m_size[MenuLeft], H - m_size[MenuTop] - m_size[MenuBottom]};
    case MenuRight:
        return {m_size[MenuLeft], m_size[MenuTop], W - m_size[MenuLeft], H - m_size[MenuTop] - m_size[MenuBottom]};
    case FooterBottom:
        return {0, H - m_size[FooterBottom], W, m_size[FooterBottom]};
    case FooterMain:
        return {0, 0, W, H - m_size[FooterBottom]};
    case VerticalTop:
        return {0, 0, W, m_size[VerticalTop]};
    case VerticalBottom:
        return {0, m_size[VerticalTop], W, H - m_size[VerticalTop]};
    case HorizontalLeft:
        return {0, 0, m_size[HorizontalLeft], H};
    case HorizontalRight:
        return {m_size[HorizontalLeft], 0, W - m_size[HorizontalLeft], H};
    }
    return {};
}

// The division truncates: MenuLeft's 69 gives 6900 / 273 = 25, and HorizontalLeft's 135 gives 49.
int FrameLayoutModel::percentWidth(Region region) const { return rect(region).width() * 100 / kPageWidth; }
int FrameLayoutModel::percentHeight(Region region) const { return rect(region).height() * 100 / kPageHeight; }

// Values are truncated, so writing them back through the setters makes the free size 3 x value.
// For example, MenuBottom shows 40 / 3 = 13 and becomes 39 once selected. A percentage of 300
// equals a third, so rows that show a height percentage round the same way.
void FrameLayoutModel::select(Region region)
{
    m_selected = region;
    const RegionRow& r = row(region);
    const QRect box = rect(region);
    m_widthValue = r.widthHundred ? 100 : r.widthPercent ? percentWidth(region)
                                                         : box.width() / 3;
    m_heightValue = r.heightPercent ? percentHeight(region) : box.height() / 3;
    setWidthValue(m_widthValue);
    setHeightValue(m_heightValue);
}

namespace {

// The room a strip or column may take: the page less the other strip of
// its layout, so the region that fills never goes below 0.
int room(R region, const std::array<int, FrameLayoutModel::kRegions>& size)
{
    // Only strips and columns get here, because the setters act only on Top, Bottom and Left
    // places. FooterBottom and VerticalTop take the default and may cover the whole page. With
    // MenuBottom at 40, MenuTop may reach 260.
    switch (region) {
    case R::MenuTop:
        return FrameLayoutModel::kPageHeight - size[R::MenuBottom];
    case R::MenuBottom:
        return FrameLayoutModel::kPageHeight - size[R::MenuTop];
    case R::MenuLeft:
    case R::HorizontalLeft:
        return FrameLayoutModel::kPageWidth;
    default:
        return FrameLayoutModel::kPageHeight;
    }
}

// The product is taken in 64 bits so a large box value cannot overflow int. Negatives become 0 and
// larger values become room; for example, 100 with room 260 gives 260.
int clampedTriple(int value, int room)
{
    const qint64 px = qint64(value) * 3;
    return int(std::clamp<qint64>(px, 0, room));
}

} // namespace

// The value is stored even where the width is not free, so widthValue returns what the box holds;
// only a Left column turns it into a size.
void FrameLayoutModel::setWidthValue(int value)
{
    m_widthValue = value;
    if (row(m_selected).place == Place::Left)
        m_size[m_selected] = clampedTriple(value, room(m_selected, m_size));
}

void FrameLayoutModel::setHeightValue(int value)
{
    m_heightValue = value;
    const Place place = row(m_selected).place;
    if (place == Place::Top || place == Place::Bottom)
        m_size[m_selected] = clampedTriple(value, room(m_selected, m_size));
}

// Only the page that setPage last chose is written, and documents go into SRC as stored.
QString FrameLayoutModel::block() const
{
    const auto n = [](int v) { return QString::number(v); };
    const auto doc = [this](Region r) { return m_documents[r]; };
    QStringList lines;
    lines << QStringLiteral("<!-- Początek opisu ramek -->");
    switch (m_page) {
    case Menu: {
        // Defaults: T = 17, B = 40 * 100 / 300 = 13 and L = 25, which give ROWS "17%,*", an inner
        // ROWS "70%,*" and COLS "25%,*".
        const int T = percentHeight(MenuTop);
        const int B = percentHeight(MenuBottom);
        const int L = percentWidth(MenuLeft);
        lines << QStringLiteral("<FRAMESET ROWS=\"") + n(T) + QStringLiteral("%,*\" BORDER=\"1\">")
              << QStringLiteral("    <FRAME NAME=\"gora\" SRC=\"") + doc(MenuTop) + QStringLiteral("\" FRAMEBORDER=\"0\">")
              << QStringLiteral("    <FRAMESET ROWS=\"") + n(100 - (T + B)) + QStringLiteral("%,*\" BORDER=\"1\">")
              << QStringLiteral("        <FRAMESET COLS=\"") + n(L) + QStringLiteral("%,*\" BORDER=\"1\">")
              << QStringLiteral("            <FRAME NAME=\"lewo\" SRC=\"") + doc(MenuLeft) + QStringLiteral("\" FRAMEBORDER=\"1\">")
              << QStringLiteral("            <FRAME NAME=\"prawo\" SRC=\"") + doc(MenuRight) + QStringLiteral("\" FRAMEBORDER=\"1\">")
              << QStringLiteral("        </FRAMESET>")
              << QStringLiteral("        <FRAME NAME=\"dol\" SRC=\"") + doc(MenuBottom) + QStringLiteral("\" FRAMEBORDER=\"1\">")
              << QStringLiteral("    </FRAMESET>")
              << QStringLiteral("</FRAMESET>");
        break;
    }
    case Footer:
    case Vertical: {
        // One template serves both pages, with the upper region first: FooterMain on Footer,
        // VerticalTop on Vertical. Footer default: FooterBottom 41 leaves FooterMain 259, written
        // as 259 * 100 / 300 = 86%.
        const Region top = m_page == Footer ? FooterMain : VerticalTop;
        const Region bottom = m_page == Footer ? FooterBottom : VerticalBottom;
        lines << QStringLiteral("<FRAMESET ROWS=\"") + n(percentHeight(top)) + QStringLiteral("%,*\" BORDER=\"0\">")
              << QStringLiteral("    <FRAME NAME=\"gora\" SRC=\"") + doc(top) + QStringLiteral("\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">")
              << QStringLiteral("    <FRAME NAME=\"dol\" SRC=\"") + doc(bottom) + QStringLiteral("\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">")
              << QStringLiteral("</FRAMESET>");
        break;
    }
    case Horizontal:
        lines << QStringLiteral("<FRAMESET cols=\"") + n(percentWidth(HorizontalLeft)) + QStringLiteral("%,*\" BORDER=\"0\">")
              << QStringLiteral("    <FRAME NAME=\"lewo\" SRC=\"") + doc(HorizontalLeft) + QStringLiteral("\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">")
              << QStringLiteral("    <FRAME NAME=\"prawo\" SRC=\"") + doc(HorizontalRight) + QStringLiteral("\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">")
              << QStringLiteral("</FRAMESET>");
        break;
    }
    lines << QStringLiteral("<!-- Koniec opisu ramek -->");
    return lines.join(u'\r') + u'\r';
}

namespace FrameMarkup {

using MarkupText::attribute;
using MarkupText::attributeIfSet;

namespace {

// An empty source leaves SRC out; otherwise the source goes in single quotes as given, not through
// attribute.
QString source(const QString& src) { return src.isEmpty() ? QString() : QStringLiteral(" SRC='") + src + u'\''; }
// Zero means unset, so a WIDTH or HEIGHT of 0 is left out.
QString number(const char* name, int value)
{
    return value == 0 ? QString() : attribute(QString::fromLatin1(name), QString::number(value));
}

} // namespace

// Each of the count shares is 100 / count truncated, and a final * takes the rest: count 3 gives
// "33%,33%,33%,*". A count of 0 or less skips the loop and its division, leaving "*". The layout
// "wierszami" gives COLS; any other layout, an empty one included, gives ROWS.
QString frameset(const Frameset& f)
{
    QString shares;
    for (int i = 0; i < f.count; ++i)
        shares += QString::number(100 / f.count) + QStringLiteral("%,");
    shares += u'*';
    const QString name = f.layout == QStringLiteral("wierszami") ? QStringLiteral("COLS") : QStringLiteral("ROWS");
    return QStringLiteral("<FRAMESET") + attribute(name, shares) + attributeIfSet(QStringLiteral("STYLE"), f.style)
        + u'>' + f.selection + MarkupText::Caret + QStringLiteral("</FRAMESET>");
}

QString frame(const Frame& f)
{
    QString text = QStringLiteral("<FRAME") + attributeIfSet(QStringLiteral("NAME"), f.name) + source(f.source);
    if (f.border)
        text += attribute(QStringLiteral("FRAMEBORDER"), QStringLiteral("1"));
    if (f.noScrolling)
        text += attribute(QStringLiteral("SCROLLING"), QStringLiteral("no"));
    return text + attributeIfSet(QStringLiteral("STYLE"), f.style) + f.extraAttributes + u'>' + f.selection;
}

QString iframe(const Iframe& f)
{
    QString text = QStringLiteral("<IFRAME") + attributeIfSet(QStringLiteral("NAME"), f.name) + source(f.source)
        + number("WIDTH", f.width) + number("HEIGHT", f.height);
    if (f.border)
        text += attribute(QStringLiteral("FRAMEBORDER"), QStringLiteral("1"));
    // ALIGN goes through attribute, not through attributeIfSet as NAME and STYLE do.
    text += attribute(QStringLiteral("ALIGN"), f.align);
    return text + attributeIfSet(QStringLiteral("STYLE"), f.style) + f.extraAttributes + QStringLiteral("></IFRAME>")
        + f.selection;
}

} // namespace FrameMarkup
