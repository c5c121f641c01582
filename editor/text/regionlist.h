#pragma once

#include "editor/text/webschemes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The regions of a page in order, each with whether its colours are drawn.
// An edit moves every region after it; that move is kept as one pending
// offset from an index on and carried out only over the regions between
// where it was and where the next edit lands. Regions are held around a gap
// that follows the edits, so regions gained or lost in one place cost what
// lies between that place and the last one, not the rest of the page.
// Typing in one place thus costs the same in a large page as in a small one.
class RegionList {
public:
    using Region = WebSchemes::Region;

    std::size_t size() const { return m_slots.size() - gapLength(); }
    bool empty() const { return size() == 0; }
    // With its positions as they stand now.
    Region at(std::size_t i) const
    {
        Region r = slot(i).region;
        if (i >= m_step)
            move(r, m_delta);
        return r;
    }
    void set(std::size_t i, Region r)
    {
        if (i >= m_step)
            move(r, -m_delta);
        slot(i).region = r;
    }
    bool painted(std::size_t i) const { return slot(i).painted; }
    void setPainted(std::size_t i, bool painted = true) { slot(i).painted = painted; }

    // The first index whose region fails `before` (regions that pass it
    // come first), by halving.
    template <typename Before>
    std::size_t partitionPoint(Before before) const
    {
        std::size_t lo = 0;
        std::size_t hi = size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (before(at(mid)))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // Every region from `from` on moves by `delta` bytes.
    void shiftFrom(std::size_t from, std::int64_t delta)
    {
        moveStepTo(from);
        m_delta += delta;
    }

    // Regions [from, to) give way to `with` (in order, not yet painted).
    void splice(std::size_t from, std::size_t to, const std::vector<Region>& with)
    {
        moveStepTo(to);
        const std::size_t removed = to - from;
        const std::size_t common = std::min(removed, with.size());
        for (std::size_t k = 0; k < common; ++k)
            slot(from + k) = Slot {with[k], false};
        if (with.size() != removed) {
            moveGapTo(to);
            if (with.size() > removed) {
                const std::size_t extra = with.size() - removed;
                if (gapLength() < extra)
                    widenGap(extra);
                for (std::size_t k = common; k < with.size(); ++k)
                    m_slots[m_gapStart++] = Slot {with[k], false};
            } else {
                m_gapStart -= removed - common;
            }
        }
        // The new regions hold their positions, those after them owe m_delta.
        m_step = from + with.size();
        if (m_step >= size()) {
            m_step = size();
            m_delta = 0;
        }
    }

    std::vector<Region> all() const
    {
        std::vector<Region> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            out.push_back(at(i));
        return out;
    }

    void clear()
    {
        m_slots.clear();
        m_gapStart = 0;
        m_gapEnd = 0;
        m_step = 0;
        m_delta = 0;
    }

private:
    struct Slot {
        Region region;
        bool painted = false;
    };

    std::size_t gapLength() const { return m_gapEnd - m_gapStart; }
    Slot& slot(std::size_t i) { return m_slots[i < m_gapStart ? i : i + gapLength()]; }
    const Slot& slot(std::size_t i) const { return m_slots[i < m_gapStart ? i : i + gapLength()]; }

    // The gap goes to stand before index `i`.
    void moveGapTo(std::size_t i)
    {
        if (i < m_gapStart) {
            std::move_backward(m_slots.begin() + std::ptrdiff_t(i), m_slots.begin() + std::ptrdiff_t(m_gapStart),
                               m_slots.begin() + std::ptrdiff_t(m_gapEnd));
        } else if (i > m_gapStart) {
            std::move(m_slots.begin() + std::ptrdiff_t(m_gapEnd),
                      m_slots.begin() + std::ptrdiff_t(m_gapEnd + (i - m_gapStart)),
                      m_slots.begin() + std::ptrdiff_t(m_gapStart));
        }
        const std::size_t length = gapLength();
        m_gapStart = i;
        m_gapEnd = i + length;
    }

    // Room for at least `needed` more regions in the gap, which stays where it is.
    void widenGap(std::size_t needed)
    {
        const std::size_t after = m_slots.size() - m_gapEnd;
        const std::size_t length = std::max(needed, std::max<std::size_t>(64, size() / 2));
        m_slots.resize(m_gapStart + length + after);
        std::move_backward(m_slots.begin() + std::ptrdiff_t(m_gapEnd),
                           m_slots.begin() + std::ptrdiff_t(m_gapEnd + after), m_slots.end());
        m_gapEnd = m_gapStart + length;
    }

    static void move(Region& r, std::int64_t delta)
    {
        r.start += delta;
        r.openEnd += delta;
        r.closeStart += delta;
        r.end += delta;
    }

    // Regions before `i` hold their positions, those from `i` on owe m_delta.
    void moveStepTo(std::size_t i)
    {
        if (m_delta != 0) {
            for (std::size_t k = m_step; k < i; ++k)
                move(slot(k).region, m_delta);
            for (std::size_t k = i; k < m_step; ++k)
                move(slot(k).region, -m_delta);
        }
        m_step = i;
        if (m_step >= size()) {
            // Nothing owes the offset any more.
            m_step = size();
            m_delta = 0;
        }
    }

    std::vector<Slot> m_slots;
    // Slots [m_gapStart, m_gapEnd) hold no region.
    std::size_t m_gapStart = 0;
    std::size_t m_gapEnd = 0;
    std::size_t m_step = 0;
    std::int64_t m_delta = 0;
};
