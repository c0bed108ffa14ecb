/*
 * Stamps bytes 1..6 of every row header with its group's area, feed, modes and flag. It marks the
 * colours used by each area in stream tables 1..4, compacts those tables, and writes the header
 * back.
 */
#include "core/machine/row_groups.h"

#include "core/base/errors.h"
#include "core/pattern/pattern_stream.h"

namespace tav {

TGroupDef FindRowGroup(const std::vector<TGroupDef>& groups, int b) {
    for (const TGroupDef& g : groups)
        if (g.start_line <= b && b <= g.end_line) return g;
    return TGroupDef{};
}

int AreaOfGroup(int group) {
    // For example, group 12 gives area 2, and group 9 or 14 gives area 0.
    return (group >= kGroupA && group <= kGroupD) ? group - kGroupA : 0;
}

void AssignRowGroups(ByteBuffer& stream, const std::vector<TGroupDef>& groups, bool isFront) {
    if (stream.size() < TPatternStreamHeader::kSize)
        throw StreamReadError("图形数据不完整: 缺少头部");
    TPatternStreamHeader h = TPatternStreamHeader::readFrom(stream.data());
    const size_t stride = size_t(h.width) + kRowHeaderSize;
    if ((stream.size() - TPatternStreamHeader::kSize) / stride < h.height)
        throw StreamReadError("图形数据不完整: 行数与数据不符");

    // Tables 1..4 are cleared so that only the colours of this pass are collected; table 0 is
    // kept.
    for (size_t t = 1; t < h.tables.size(); ++t) h.tables[t].fill(0);
    for (int r = 0; r < h.height; ++r) {
        uint8_t* row = stream.data() + TPatternStreamHeader::kSize + size_t(r) * stride;
        // Stream rows run bottom first: with a height of 100, stream row 0 is bitmap row 99.
        const TGroupDef g = isFront ? FindRowGroup(groups, h.height - 1 - r) : TGroupDef{};
        const int area = AreaOfGroup(g.group);
        // The row carries the area it was collected in, so the decomposition
        // reads the same area's settings (a group outside 10..13 is area A).
        row[1] = uint8_t(kGroupA + area);
        row[2] = g.feed_no;
        row[3] = uint8_t(g.pos_mode);
        row[4] = uint8_t(g.sc_mode);
        PutU16LE(row + 5, uint16_t(g.flag));
        TColorTable& table = h.tables[size_t(area) + 1];
        // A cell value v marks entry v + 1 of its area's table, so a cell of 3 sets table[4].
        for (int i = 0; i < h.width; ++i) table[size_t(row[CellOffset(i)]) + 1] = 1;
    }
    // Compacting happens only after all rows, when each table has its full set of marks.
    for (size_t t = 1; t < h.tables.size(); ++t) CompactColorTable(h.tables[t]);
    h.writeTo(stream.data());
}

} // namespace tav
