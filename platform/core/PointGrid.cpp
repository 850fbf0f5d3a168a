#include "platform/core/PointGrid.h"

#include <algorithm>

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
        reach_.reserve(3 * added_.size() + 4);
    }
    // A counting sort keeps the list order within each cell.
    cellStart_.assign(cells + 1, 0);
    reach_.resize(cells);
    for (const Entry& e : added_) ++cellStart_[size_t(CellOf(e.at.y, minY_, ny_) * nx_ + CellOf(e.at.x, minX_, nx_)) + 1];
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    sorted_.resize(added_.size());
    for (const Entry& e : added_) {
        size_t c = size_t(CellOf(e.at.y, minY_, ny_) * nx_ + CellOf(e.at.x, minX_, nx_));
        sorted_[cellStart_[c]++] = e;
    }
    // The fill moved every start to its cell's end: shift back.
    for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

}  // namespace platform
