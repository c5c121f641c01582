#pragma once

#include "editor/text/webschemes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The regions of a page in order, each with whether its colours are drawn.
// An edit moves every region after it; that move is kept as one pending
// offset from an index on and carried out only over the regions between
// where it was and where the next edit lands, so typing in one place costs
// the same in a large page as in a small one.
class RegionList {
public:
    using Region = WebSchemes::Region;

    std::size_t size() const { return m_regions.size(); }
    bool empty() const { return m_regions.empty(); }
    // With its positions as they stand now.
    Region at(std::size_t i) const
    {
        Region r = m_regions[i];
        if (i >= m_step)
            move(r, m_delta);
        return r;
    }
    void set(std::size_t i, Region r)
    {
        if (i >= m_step)
            move(r, -m_delta);
        m_regions[i] = r;
    }
    bool painted(std::size_t i) const { return m_painted[i] != 0; }
    void setPainted(std::size_t i, bool painted = true) { m_painted[i] = painted ? 1 : 0; }

    // The first index whose region fails `before` (regions that pass it
    // come first), by halving.
    template <typename Before>
    std::size_t partitionPoint(Before before) const
    {
        std::size_t lo = 0;
        std::size_t hi = m_regions.size();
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
        for (std::size_t k = 0; k < common; ++k) {
            m_regions[from + k] = with[k];
            m_painted[from + k] = 0;
        }
        if (with.size() > removed) {
            m_regions.insert(m_regions.begin() + std::ptrdiff_t(to), with.begin() + std::ptrdiff_t(common), with.end());
            m_painted.insert(m_painted.begin() + std::ptrdiff_t(to), with.size() - removed, 0);
        } else if (with.size() < removed) {
            m_regions.erase(m_regions.begin() + std::ptrdiff_t(from + common), m_regions.begin() + std::ptrdiff_t(to));
            m_painted.erase(m_painted.begin() + std::ptrdiff_t(from + common), m_painted.begin() + std::ptrdiff_t(to));
        }
        m_step = from + with.size();
    }

    std::vector<Region> all() const
    {
        std::vector<Region> out;
        out.reserve(m_regions.size());
        for (std::size_t i = 0; i < m_regions.size(); ++i)
            out.push_back(at(i));
        return out;
    }

    void clear()
    {
        m_regions.clear();
        m_painted.clear();
        m_step = 0;
        m_delta = 0;
    }

private:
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
                move(m_regions[k], m_delta);
            for (std::size_t k = i; k < m_step; ++k)
                move(m_regions[k], -m_delta);
        }
        m_step = i;
        if (m_step >= m_regions.size()) {
            // Nothing owes the offset any more.
            m_step = m_regions.size();
            m_delta = 0;
        }
    }

    std::vector<Region> m_regions;
    std::vector<char> m_painted;
    std::size_t m_step = 0;
    std::int64_t m_delta = 0;
};
