#pragma once

// The response fill of the EQ graphs, one row per pixel column: two marks
// per column, then every image row combined with the row above it by
// exclusive or from the top down, which fills each column between the 0 dB
// row and its response row. The 0 dB row is always set.

#include <cstdint>
#include <span>

class CHMIGraphDevice1;

namespace eq_graph {

// Clears the image, then marks and fills. rows[i] is the response row of
// column i (above the image: negative; below it: the height or more);
// columns beyond the image or beyond rows are left clear.
void FillResponse(CHMIGraphDevice1& image, int zeroRow, std::span<const int> rows);

} // namespace eq_graph
