#pragma once
// Work over the rows of a whole picture, split into bands side by side on
// several threads when the picture is large.

#include <cstddef>
#include <functional>

namespace tav {

// Calls band(from, to) for bands of the rows [0, rows) that together cover
// them once: side by side on several threads when the picture has many
// pixels, else as one band. A whole picture is tens of megabytes; touching
// new memory and reading it are both served faster on several cores at
// once. The bands must share nothing but data they only read. A band that
// throws stops the bands not yet begun; its exception (or a CoreError when
// a thread cannot start) reaches the caller once every band has ended.
void ForRowBands(int rows, size_t pixels, const std::function<void(int from, int to)>& band);

} // namespace tav
