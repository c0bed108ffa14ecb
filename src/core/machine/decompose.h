#pragma once
// Decomposition of a pattern stream into the pass rows of a jacquard file:
// each pattern row is knitted in one pass per fed yarn colour, and in every
// pass each needle tucks, misses or knits by the colour settings of the
// row's area.

#include "core/base/byte_buffer.h"
#include "core/machine/color_settings.h"
#include "core/machine/export_options.h"
#include "core/machine/mvk_format.h"
#include "core/pattern/pattern_stream.h"

#include <array>

#include <functional>
#include <vector>

namespace tav {

// Called once per pattern row with the row and the number of rows.
using ProgressFn = std::function<void(int position, int maximum)>;

// The colour numbers of an area's fed colours in pass order: fed colours in
// ascending colour number, sorted by their order value with SortPairs
// (which does not keep equal orders in colour order; that order is binding).
std::vector<int> BuildOrderList(const TColorSettings& s);
// x's "@" list is empty or holds p.
bool AppliesInPass(const TColorSettings& s, int x, int p);
// p's "@" list holds x.
bool IsInPassList(const TColorSettings& s, int p, int x);
// The needle code (1 tuck, 2 miss, 3 knit) of pixel colour x in a pass of
// colour p, with the plush gate open or closed at that needle.
uint8_t NeedleRule(const TColorSettings& s, int p, int x, bool gateOpen);

// The pass rows of one face, made one at a time in file order, so a writer
// can stream them into a section without holding them all. The constructor
// counts the rows (throwing LimitError beyond 65535, or for a width over
// 4080 or 毛绒专用 without an item; StreamReadError when the stream is
// shorter than its header says). next() lets pending events through once
// per pattern row and reports progress.
class PassRowDecomposer {
public:
    PassRowDecomposer(const ByteBuffer& stream, MvkSide side, const TAreaSettings& settings,
                      const TExportOptions& options, ProgressFn progress = {});
    // magic, format mark, width, rows, colour count (table 0) and the
    // yarn-change byte; the rest 0.
    const TMvkHeader& header() const { return header_; }
    int width() const { return width_; }
    size_t stride() const { return stride_; }
    // Per pass row: whether it is the last pass of its pattern row.
    const std::vector<bool>& lastPass() const { return lastPass_; }
    // Writes the next pass row (stride() bytes) into out; false after the last.
    bool next(uint8_t* out);

private:
    struct PassCodes {
        std::array<uint8_t, 256> open{};
        std::array<bool, 256> gated{};
    };
    const uint8_t* patternRow(int j) const;
    bool startRow();
    void makePass(int i);

    const ByteBuffer& stream_;
    MvkSide side_;
    const TAreaSettings& settings_;
    TExportOptions options_;
    ProgressFn progress_;
    TMvkHeader header_;
    int width_ = 0, height_ = 0;
    size_t stride_ = kRowHeaderSize;
    int plushStep_ = 0;          // 0: the N mode
    bool oneToOne_ = false;
    std::array<std::vector<int>, kAreaCount> order_;
    std::vector<PassCodes> codes_;   // area * 256 + pass colour, fed colours only
    std::vector<bool> lastPass_;
    // Where next() stands: the pattern row, its area and passes, the pass,
    // the copies of the current pass row still to give.
    int row_ = 0, area_ = 0, pass_ = 0, copiesLeft_ = 0;
    bool inRow_ = false;
    int rowsDone_ = 0, passesDone_ = 0;
    std::vector<int> passes_;
    std::vector<uint8_t> buf_;
};

// Decomposes a pattern stream (front or back side) into pass rows appended
// to out, bottom pattern row first, and fills header: magic, format mark,
// width, rows, colour count (table 0) and yarn-change byte; the rest is 0.
// Lets pending events through once per pattern row. Throws LimitError when
// the pass rows would exceed 65535, or the width 4080; StreamReadError when
// the stream is shorter than its header says.
void DecomposePattern(const ByteBuffer& stream, MvkSide side, const TAreaSettings& settings,
                      const TExportOptions& options, std::vector<uint8_t>& out,
                      TMvkHeader& header, const ProgressFn& progress = {});

} // namespace tav
