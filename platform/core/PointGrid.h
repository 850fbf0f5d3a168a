#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// The points of a list in a uniform grid, to find the one nearest to (or farthest from) a place
// without visiting them all. The answer is exactly that of a scan in list order: squared
// distances in 32-bit floats (Vec2::SqrMagnitude of the difference), a strictly better one wins,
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
    // The indices of every entry that may lie within `radius` of `centre`, in ascending order:
    // those of the cells a square a little larger than the circle touches, and those no cell
    // holds. The caller measures them. False when the grid cannot tell (no cells, a centre or
    // radius that is not a number): then it must look at the whole list.
    bool Around(Vec2 centre, float radius, std::vector<uint32_t>& out) const;

private:
    struct Entry {
        Vec2 at;
        uint32_t index;
    };
    static float D2(Vec2 at, Vec2 from) { return (at - from).SqrMagnitude(); }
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
    std::vector<uint32_t> cellOf_;        // each added entry's cell, while building
    std::vector<int> rowFirst_, rowLast_; // each row's first and last cell with entries (-1: none)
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
    // A cell's nearest point bounds its entries. Rows are taken outward from the place's row,
    // each walked outward from the column nearest to the place within its stretch of filled
    // cells; a walk stops at the first cell, and the rows on one side at the first row, that
    // cannot hold anything nearer. The margin covers the rounding of the squared distances in
    // floats.
    auto beyond = [&](double d2) { return best.index >= 0 && d2 > double(best.d2) * (1 + 1e-4); };
    auto gap = [](double lo, double v) { return v < lo ? lo - v : 0.0; };
    auto row = [&](int j) {
        const double y0 = minY_ + j * cell_;
        const double dy = std::max(gap(y0, from.y), gap(from.y, y0 + cell_));
        if (beyond(dy * dy)) return false;
        const int lo = rowFirst_[size_t(j)], hi = rowLast_[size_t(j)];
        if (lo < 0) return true;
        const int mid = std::clamp(cx, lo, hi);
        for (int i = mid; i >= lo; --i) {
            const double dx = gap(from.x, minX_ + (i + 1) * cell_);
            if (beyond(dx * dx + dy * dy)) break;
            Visit(j * nx_ + i, from, true, skip, best);
        }
        for (int i = mid + 1; i <= hi; ++i) {
            const double dx = gap(minX_ + i * cell_, from.x);
            if (beyond(dx * dx + dy * dy)) break;
            Visit(j * nx_ + i, from, true, skip, best);
        }
        return true;
    };
    row(cy);
    bool up = true, down = true;
    for (int k = 1; up || down; ++k) {
        if (up) up = cy + k < ny_ && row(cy + k);
        if (down) down = cy - k >= 0 && row(cy - k);
    }
    return best;
}

template <class Skip>
PointGrid::Found PointGrid::Farthest(Vec2 from, float start, Skip&& skip) const {
    if (sorted_.empty() || !std::isfinite(from.x) || !std::isfinite(from.y)) return ScanAll(from, start, false, skip);
    Found best{-1, start};
    for (const Entry& e : odd_)
        Offer(e, from, false, skip, best);
    // A cell's farthest corner bounds its entries. Along a row that bound falls toward the
    // place's column from either end, so each row is walked inward from both ends until its
    // cells can no longer hold anything farther; the farthest row end goes first.
    const int cx = CellOf(from.x, minX_, nx_);
    auto reach = [&](int i, int j) {
        double x0 = minX_ + i * cell_, y0 = minY_ + j * cell_;
        double dx = std::max(std::fabs(x0 - from.x), std::fabs(x0 + cell_ - from.x));
        double dy = std::max(std::fabs(y0 - from.y), std::fabs(y0 + cell_ - from.y));
        return (dx * dx + dy * dy) * (1 + 1e-4);
    };
    auto counts = [&](int i, int j) { return std::isinf(best.d2) || reach(i, j) >= double(best.d2); };
    int firstI = -1, firstJ = -1;
    double firstReach = -1;
    for (int j = 0; j < ny_; ++j) {
        if (rowFirst_[size_t(j)] < 0) continue;
        for (int i : {rowFirst_[size_t(j)], rowLast_[size_t(j)]})
            if (double d = reach(i, j); d > firstReach) {
                firstReach = d;
                firstI = i;
                firstJ = j;
            }
    }
    if (firstI >= 0) Visit(firstJ * nx_ + firstI, from, false, skip, best);
    for (int j = 0; j < ny_; ++j) {
        const int lo = rowFirst_[size_t(j)], hi = rowLast_[size_t(j)];
        if (lo < 0) continue;
        const int mid = std::clamp(cx, lo, hi);
        for (int i = lo; i <= mid && counts(i, j); ++i) Visit(j * nx_ + i, from, false, skip, best);
        for (int i = hi; i > mid && counts(i, j); --i) Visit(j * nx_ + i, from, false, skip, best);
    }
    return best;
}

}  // namespace platform
