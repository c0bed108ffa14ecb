#include "core/pattern/group_def.h"

#include <algorithm>
#include <limits>

namespace tav {

namespace {
bool IsGroup(int64_t g) { return g >= kGroupA && g <= kGroupD; }

// A mode above its range becomes 0; one below it stays as read (it goes
// into the pass rows' header bytes as its low byte). A stored value that
// does not fit the record's 32 bits stays as far below as the record goes.
int32_t ModeAsLoaded(int64_t v, int32_t max) {
    if (v > max) return 0;
    return int32_t(std::max<int64_t>(v, std::numeric_limits<int32_t>::min()));
}
} // namespace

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
    g.pos_mode = ModeAsLoaded(row.pos_mode, kMaxPosMode);
    g.sc_mode = ModeAsLoaded(row.sc_mode, kMaxSelvedgeMode);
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
