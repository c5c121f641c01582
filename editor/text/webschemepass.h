#pragma once

#include "editor/text/cssscanner.h"
#include "editor/text/documenteditor.h"
#include "editor/text/regionlist.h"
#include "editor/text/webschemes.h"

#include <QColor>
#include <QObject>

#include <array>
#include <optional>
#include <vector>

class QsciScintilla;

// The web highlighter's second layer over QsciLexerHTML: finds the regions
// of the scheme table, draws their start and end markers red on #FFF3D7 and
// colours the inside of style regions as CSS, all with indicators, so the
// lexer's own styling is left alone. Only the part of the page an edit can
// change is searched again, and regions are coloured when they come into view.
class WebSchemePass : public QObject {
    Q_OBJECT
public:
    // Colours of one CSS token kind; invalid colours draw nothing.
    struct Colours {
        QColor foreground;
        QColor background;
    };

    explicit WebSchemePass(DocumentEditor* editor);
    ~WebSchemePass() override;

    void setCssColours(const std::array<Colours, CssScanner::TokenCount>& colours);

    std::vector<WebSchemes::Region> regions() const { return m_regions.all(); }
    // The region holding a byte position, if any.
    std::optional<WebSchemes::Region> regionAt(std::int64_t byte) const;
    // The CSS token at a byte position inside a style region.
    std::optional<CssScanner::Token> cssTokenAt(std::int64_t byte) const;
    // Colours pending changes and the region at `byte` now (tests, lookups).
    void ensurePainted(std::int64_t byte);
    // Removes every indicator of ours (the editor changes highlighter).
    void detach();

    static constexpr int MarkerForeIndicator = 8;
    static constexpr int MarkerBackIndicator = 9;
    static constexpr int FirstCssIndicator = 10; // fore 10+2k, back 11+2k
    static constexpr int LastIndicator = FirstCssIndicator + 2 * CssScanner::TokenCount - 1;

private:
    // What a search after an edit covered: colours go from [from, to), and
    // from `until` on the regions are those of before the edit.
    struct Searched {
        std::int64_t from = 0;
        std::int64_t to = 0;
        std::int64_t until = 0;
    };
    // `deleted` bytes at `position` gave way to `inserted` ones, made of
    // `pieces` when there are several.
    void modified(std::int64_t position, std::int64_t inserted, std::int64_t deleted,
                  const DocumentEditor::EditPieces& pieces);
    bool modifiedInPieces(std::int64_t position, std::int64_t inserted, std::int64_t deleted,
                          const DocumentEditor::EditPieces& pieces);
    void shift(std::int64_t position, std::int64_t length, bool insert, std::int64_t oldLength);
    Searched rescan(std::int64_t editStart, std::int64_t editEnd);
    void schedulePaint();
    bool needsPaint() const;
    void paintPending();
    void paintNow();
    void refreshStale();
    void paintVisible();
    // Sets the region's colours, changing only the indicators that differ.
    void draw(std::size_t index);
    void clear(std::int64_t from, std::int64_t to);
    // The bytes of the lines in view.
    std::pair<std::int64_t, std::int64_t> visibleBytes() const;
    void defineIndicators();
    std::int64_t length() const;
    const char* bytesAt(std::int64_t from, std::int64_t length) const;
    long send(unsigned int msg, unsigned long w = 0, long l = 0) const;

    static constexpr std::size_t IndicatorCount = LastIndicator - MarkerForeIndicator + 1;
    using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // What the last draw() set over its region, each indicator's runs, moved
    // with the edits since; the bytes typed since are unknown. A key in the
    // region then sets only what differs, not all of the region again.
    struct Drawn {
        bool valid = false;
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::array<Runs, IndicatorCount> runs;
        Runs unknown;
    };
    void moveDrawn(std::int64_t position, std::int64_t length, bool insert);

    DocumentEditor* m_editor;
    QsciScintilla* m_sci;
    RegionList m_regions;
    // Byte ranges whose indicators are out of date (shifted with edits).
    std::vector<std::pair<std::int64_t, std::int64_t>> m_stale;
    std::array<Colours, CssScanner::TokenCount> m_colours;
    Drawn m_drawn;
    bool m_paintQueued = false;
    bool m_detached = false;
};
