#include "core/pattern/group_def.h"

#include <limits>

namespace tav {

namespace {
bool IsGroup(int64_t g) { return g >= kGroupA && g <= kGroupD; }
}

int CompareStartLine(const TGroupDef* a, const TGroupDef* b) {
    if (!a || !b) return 1;
    const int64_t d = int64_t(a->start_line) - int64_t(b->start_line);
    if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(d);
}

TGroupDef GroupDefFromStored(const StoredGroupRow& row) {
    TGroupDef g;
    g.start_line = int32_t(row.start_line);
    g.end_line = int32_t(row.end_line);
    g.group = IsGroup(row.group) ? int32_t(row.group) : kGroupA;
    g.flag = int32_t(row.flag);
    g.feed_no = uint8_t(row.feed_no & 0xFF);
    if (g.feed_no == 0) g.feed_no = kFeedNone;
    g.pos_mode = row.pos_mode >= 0 && row.pos_mode <= kMaxPosMode ? int32_t(row.pos_mode) : 0;
    g.sc_mode = row.sc_mode >= 0 && row.sc_mode <= kMaxSelvedgeMode ? int32_t(row.sc_mode) : 0;
    return g;
}

StoredGroupRow GroupDefToStored(TGroupDef& g) {
    if (!IsGroup(g.group)) g.group = kGroupA;
    StoredGroupRow row;
    row.start_line = g.start_line;
    row.end_line = g.end_line;
    row.group = g.group;
    row.flag = g.flag;
    row.feed_no = g.pos_mode != 0 ? g.feed_no : kFeedNone;
    row.pos_mode = g.pos_mode;
    row.sc_mode = g.sc_mode;
    return row;
}

} // namespace tav
