#include "platform/core/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {

void PointGrid::Build() {
    sorted_.clear();
    nx_ = ny_ = 0;
    if (added_.empty()) return;
    double x0 = added_[0].at.x, x1 = x0, y0 = added_[0].at.y, y1 = y0;
    for (const Entry& e : added_) {
        x0 = std::min(x0, double(e.at.x));
        x1 = std::max(x1, double(e.at.x));
        y0 = std::min(y0, double(e.at.y));
        y1 = std::max(y1, double(e.at.y));
    }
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
    // A counting sort keeps the list order within each cell.
    cellStart_.assign(cells + 1, 0);
    if (cellOf_.capacity() < added_.size()) cellOf_.reserve(2 * added_.size());
    cellOf_.resize(added_.size());
    for (size_t k = 0; k < added_.size(); ++k) {
        const Entry& e = added_[k];
        cellOf_[k] = uint32_t(CellOf(e.at.y, minY_, ny_) * nx_ + CellOf(e.at.x, minX_, nx_));
        ++cellStart_[cellOf_[k] + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    sorted_.resize(added_.size());
    for (size_t k = 0; k < added_.size(); ++k) sorted_[cellStart_[cellOf_[k]]++] = added_[k];
    // The fill moved every start to its cell's end: shift back.
    for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
    rowFirst_.assign(size_t(ny_), -1);
    rowLast_.assign(size_t(ny_), -1);
    for (int j = 0; j < ny_; ++j)
        for (int i = 0; i < nx_; ++i) {
            size_t c = size_t(j * nx_ + i);
            if (cellStart_[c] == cellStart_[c + 1]) continue;
            if (rowFirst_[size_t(j)] < 0) rowFirst_[size_t(j)] = i;
            rowLast_[size_t(j)] = i;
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
