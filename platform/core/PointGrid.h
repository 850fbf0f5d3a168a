#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// The points of a list in a uniform grid, to find the one nearest to (or farthest from) a place
// without visiting them all. The answer is exactly that of a scan in list order: squared
// distances in 32-bit floats (delta.x * delta.x + delta.y * delta.y), a strictly better one wins,
// so the lowest index takes a tie. Entries may drop out after building (the caller's `skip`),
// but must not move: the grid is rebuilt when they do. Its storage is kept between builds.
class PointGrid {
public:
    struct Found {
        int64_t index = -1;  // none
        float d2 = 0;        // the start value when none
    };

    void Clear() {
        added_.clear();
        odd_.clear();
    }
    // In ascending index order.
    void Add(uint32_t index, Vec2 at) {
        if (std::isfinite(at.x) && std::isfinite(at.y)) added_.push_back({at, index});
        else odd_.push_back({at, index});  // no cell holds it; every search looks at it
    }
    void Build();
    size_t size() const { return added_.size() + odd_.size(); }

    // The nearest entry with d2 < start; skip(index) tells an entry that no longer counts.
    template <class Skip>
    Found Nearest(Vec2 from, float start, Skip&& skip) const;
    // The farthest entry with d2 > start.
    template <class Skip>
    Found Farthest(Vec2 from, float start, Skip&& skip) const;

private:
    struct Entry {
        Vec2 at;
        uint32_t index;
    };
    static float D2(Vec2 at, Vec2 from) {
        Vec2 delta = at - from;
        return delta.x * delta.x + delta.y * delta.y;
    }
    // Strictly nearer (farther), or as near (far) and earlier in the list; whether the entry
    // still counts is asked only then, as that costs a look at the caller's item.
    template <class Skip>
    static void Offer(const Entry& e, Vec2 from, bool nearest, Skip& skip, Found& best) {
        float d2 = D2(e.at, from);
        bool better = nearest ? d2 < best.d2 : d2 > best.d2;
        if ((better || (d2 == best.d2 && best.index >= 0 && e.index < best.index)) && !skip(e.index))
            best = {int64_t(e.index), d2};
    }
    template <class Skip>
    void Visit(int cell, Vec2 from, bool nearest, Skip& skip, Found& best) const {
        for (uint32_t k = cellStart_[size_t(cell)]; k < cellStart_[size_t(cell) + 1]; ++k) {
            Offer(sorted_[k], from, nearest, skip, best);
        }
    }
    template <class Skip>
    Found ScanAll(Vec2 from, float start, bool nearest, Skip& skip) const {
        Found best{-1, start};
        for (const auto* list : {&sorted_, &odd_})
            for (const Entry& e : *list)
                Offer(e, from, nearest, skip, best);
        return best;
    }
    int CellOf(double v, double min, int n) const {
        double c = std::floor((v - min) / cell_);
        return c < 0 ? 0 : c >= n ? n - 1 : int(c);
    }

    std::vector<Entry> added_, odd_;
    std::vector<Entry> sorted_;           // by cell, in index order within a cell
    std::vector<uint32_t> cellStart_;     // where each cell's entries begin in sorted_, and the end
    mutable std::vector<double> reach_;   // the farthest search's bound per cell
    int nx_ = 0, ny_ = 0;
    double minX_ = 0, minY_ = 0, cell_ = 1;
};

template <class Skip>
PointGrid::Found PointGrid::Nearest(Vec2 from, float start, Skip&& skip) const {
    if (sorted_.empty() || !std::isfinite(from.x) || !std::isfinite(from.y)) return ScanAll(from, start, true, skip);
    Found best{-1, start};
    for (const Entry& e : odd_)
        Offer(e, from, true, skip, best);
    const int cx = CellOf(from.x, minX_, nx_), cy = CellOf(from.y, minY_, ny_);
    for (int r = 0;; ++r) {
        for (int j = cy - r; j <= cy + r; ++j) {
            if (j < 0 || j >= ny_) continue;
            // The ring's top and bottom rows whole, its sides only at their two ends.
            int step = (j == cy - r || j == cy + r) ? 1 : 2 * r;
            for (int i = cx - r; i <= cx + r; i += std::max(step, 1))
                if (i >= 0 && i < nx_) Visit(j * nx_ + i, from, true, skip, best);
        }
        // What is left lies outside the square of cells searched so far, beyond one of its
        // sides that has cells behind it; the margin covers the rounding of the squared
        // distances in floats.
        constexpr double kNone = 1e300;
        double left = cx - r > 0 ? from.x - (minX_ + (cx - r) * cell_) : kNone;
        double right = cx + r < nx_ - 1 ? minX_ + (cx + r + 1) * cell_ - from.x : kNone;
        double below = cy - r > 0 ? from.y - (minY_ + (cy - r) * cell_) : kNone;
        double above = cy + r < ny_ - 1 ? minY_ + (cy + r + 1) * cell_ - from.y : kNone;
        double beyond = std::min(std::min(left, right), std::min(below, above));
        if (beyond == kNone) break;
        if (best.index >= 0 && beyond > 0 && beyond * beyond > double(best.d2) * (1 + 1e-4)) break;
    }
    return best;
}

template <class Skip>
PointGrid::Found PointGrid::Farthest(Vec2 from, float start, Skip&& skip) const {
    if (sorted_.empty() || !std::isfinite(from.x) || !std::isfinite(from.y)) return ScanAll(from, start, false, skip);
    Found best{-1, start};
    for (const Entry& e : odd_)
        Offer(e, from, false, skip, best);
    // Each cell's farthest corner bounds its entries; the farthest cell goes first.
    int first = -1;
    for (int j = 0; j < ny_; ++j)
        for (int i = 0; i < nx_; ++i) {
            int c = j * nx_ + i;
            if (cellStart_[size_t(c)] == cellStart_[size_t(c) + 1]) {
                reach_[size_t(c)] = -1;
                continue;
            }
            double x0 = minX_ + i * cell_, y0 = minY_ + j * cell_;
            double dx = std::max(std::fabs(x0 - from.x), std::fabs(x0 + cell_ - from.x));
            double dy = std::max(std::fabs(y0 - from.y), std::fabs(y0 + cell_ - from.y));
            reach_[size_t(c)] = (dx * dx + dy * dy) * (1 + 1e-4);
            if (first < 0 || reach_[size_t(c)] > reach_[size_t(first)]) first = c;
        }
    if (first >= 0) Visit(first, from, false, skip, best);
    for (int c = 0; c < nx_ * ny_; ++c)
        if (c != first && reach_[size_t(c)] >= 0 && (std::isinf(best.d2) || reach_[size_t(c)] >= double(best.d2)))
            Visit(c, from, false, skip, best);
    return best;
}

}  // namespace platform
