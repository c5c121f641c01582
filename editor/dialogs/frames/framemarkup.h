#pragma once

#include <QRect>
#include <QString>

#include <array>

// The frames layout editor's scale model, without widgets: four layouts on
// a page of 273 x 300 design units, each tiled by a top or bottom strip, a
// left column and one region that fills the rest. Sizes are in design
// units, so the percentages never depend on the screen.
class FrameLayoutModel {
public:
    static constexpr int kPageWidth = 273;
    static constexpr int kPageHeight = 300;

    enum Page { Menu,
                Footer,
                Vertical,
                Horizontal };
    static constexpr int kPages = 4;

    // The regions, in the order of the layouts' table.
    enum Region { MenuTop,
                  MenuLeft,
                  MenuRight,
                  MenuBottom,
                  FooterMain,
                  FooterBottom,
                  VerticalTop,
                  VerticalBottom,
                  HorizontalLeft,
                  HorizontalRight };
    static constexpr int kRegions = 10;

    FrameLayoutModel();

    static Page pageOf(Region region);
    static QString objectName(Region region);
    // Which size box acts on the region.
    static bool widthBoxEnabled(Region region);
    static bool heightBoxEnabled(Region region);

    Page page() const { return m_page; }
    // Switching pages keeps the selected region.
    void setPage(Page page) { m_page = page; }

    Region selected() const { return m_selected; }
    // Selects the region and applies the two values it shows, so a size not
    // a multiple of 3 shrinks to the multiple below.
    void select(Region region);
    // The values the size boxes show for the selected region.
    int widthValue() const { return m_widthValue; }
    int heightValue() const { return m_heightValue; }

    // A size box's value: the selected region's width or height becomes
    // 3 x value where the layout leaves that size free, kept so the strips
    // and the column fit in the page.
    void setWidthValue(int value);
    void setHeightValue(int value);

    QString document(Region region) const { return m_documents[region]; }
    void setDocument(const QString& document) { m_documents[m_selected] = document; }

    // Where the region lies on its page, in design units.
    QRect rect(Region region) const;

    // The FRAMESET block of the page showing, every line ending in CR.
    QString block() const;

private:
    int percentWidth(Region region) const;
    int percentHeight(Region region) const;

    Page m_page = Menu;
    Region m_selected = MenuTop;
    int m_widthValue = 0;
    int m_heightValue = 0;
    // The free size of each region (height of a strip, width of a column;
    // 0 for the regions that fill).
    std::array<int, kRegions> m_size {};
    std::array<QString, kRegions> m_documents;
};

// The FRAMESET, FRAME and IFRAME dialogs' tags.
namespace FrameMarkup {

struct Frameset {
    QString layout; // "wierszami", "kolumnami" or "" (nothing chosen)
    int count = 1;
    QString style;
    QString selection;
};
// Wraps the selection, the caret mark before </FRAMESET>.
QString frameset(const Frameset& f);

struct Frame {
    QString name;
    QString source;
    bool border = false;
    bool noScrolling = false;
    QString style;
    QString extraAttributes;
    QString selection;
};
QString frame(const Frame& f);

struct Iframe {
    QString name;
    QString source;
    int width = 0;
    int height = 0;
    bool border = false;
    QString align;
    QString style;
    QString extraAttributes;
    QString selection;
};
// The end tag follows the start tag at once, so the selection stays after
// a closed element.
QString iframe(const Iframe& f);

} // namespace FrameMarkup
