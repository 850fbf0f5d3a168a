#include "platform/core/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {

void PointGrid::Build() {
    sorted_.clear();
    nx_ = ny_ = 0;
    if (added_.empty()) return;
    // Entries are finite here, so the bounds in floats are the bounds in doubles.
    float fx0 = added_[0].at.x, fx1 = fx0, fy0 = added_[0].at.y, fy1 = fy0;
    for (const Entry& e : added_) {
        fx0 = std::min(fx0, e.at.x);
        fx1 = std::max(fx1, e.at.x);
        fy0 = std::min(fy0, e.at.y);
        fy1 = std::max(fy1, e.at.y);
    }
    const double x0 = fx0, x1 = fx1, y0 = fy0, y1 = fy1;
    // About two entries a cell, square cells, and no more cells across than entries.
    const double n = double(added_.size());
    const double w = std::max(x1 - x0, 1e-3), h = std::max(y1 - y0, 1e-3);
    cell_ = std::max({std::sqrt(w * h / std::max(1.0, n / 2)), w / n, h / n});
    nx_ = std::clamp(int(std::ceil(w / cell_)), 1, 1024);
    ny_ = std::clamp(int(std::ceil(h / cell_)), 1, 1024);
    cell_ = std::max(cell_, std::max(w / nx_, h / ny_));
    minX_ = x0;
    minY_ = y0;
    const size_t cells = size_t(nx_) * size_t(ny_);
    // The cells never outnumber 2.5 entries a cell's worth plus a row and a column; room for
    // that once keeps later builds with as many entries or fewer off the heap.
    if (cellStart_.capacity() < 3 * added_.size() + 4) {
        cellStart_.reserve(3 * added_.size() + 4);
        rowFirst_.reserve(3 * added_.size() + 4);
        rowLast_.reserve(3 * added_.size() + 4);
    }
    // A counting sort keeps the list order within each cell: each cell's count summed up to
    // its end, then the entries placed from the last one backwards, which leaves every start
    // where it belongs.
    cellStart_.assign(cells + 1, 0);
    if (cellOf_.capacity() < added_.size()) cellOf_.reserve(2 * added_.size());
    cellOf_.resize(added_.size());
    const size_t count = added_.size();
    for (size_t k = 0; k < count; ++k) {
        const Entry& e = added_[k];
        const uint32_t c = uint32_t(CellOf(e.at.y, minY_, ny_) * nx_ + CellOf(e.at.x, minX_, nx_));
        cellOf_[k] = c;
        ++cellStart_[c];
    }
    for (size_t c = 1; c < cells; ++c) cellStart_[c] += cellStart_[c - 1];
    cellStart_[cells] = uint32_t(count);
    sorted_.resize(count);
    for (size_t k = count; k-- > 0;) sorted_[--cellStart_[cellOf_[k]]] = added_[k];
    rowFirst_.assign(size_t(ny_), -1);
    rowLast_.assign(size_t(ny_), -1);
    for (int j = 0; j < ny_; ++j) {
        const uint32_t* row = cellStart_.data() + size_t(j) * size_t(nx_);
        int i = 0;
        while (i < nx_ && row[i] == row[i + 1]) ++i;
        if (i == nx_) continue;
        int last = nx_ - 1;
        while (row[last] == row[last + 1]) --last;
        rowFirst_[size_t(j)] = i;
        rowLast_[size_t(j)] = last;
    }
}

bool PointGrid::Around(Vec2 centre, float radius, std::vector<uint32_t>& out) const {
    out.clear();
    if (sorted_.empty() || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius)) return false;
    // A margin for the rounding of the caller's distances in floats.
    const double r = std::fabs(double(radius)) * (1 + 1e-3) + 1e-3;
    const int i0 = CellOf(centre.x - r, minX_, nx_), i1 = CellOf(centre.x + r, minX_, nx_);
    const int j0 = CellOf(centre.y - r, minY_, ny_), j1 = CellOf(centre.y + r, minY_, ny_);
    // A row's cells i0..i1 hold one stretch of the sorted entries.
    for (int j = j0; j <= j1; ++j)
        for (uint32_t k = cellStart_[size_t(j * nx_ + i0)]; k < cellStart_[size_t(j * nx_ + i1) + 1]; ++k)
            out.push_back(sorted_[k].index);
    for (const Entry& e : odd_) out.push_back(e.index);
    std::sort(out.begin(), out.end());
    return true;
}

}  // namespace platform
