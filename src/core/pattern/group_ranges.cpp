/*
 * Keeps a pattern's group records from overlapping as the output-settings window adds or moves row
 * ranges, and turns records into grid rows and back. AddGroupRange trims, splits or widens the
 * records that overlap a new range and appends a default record when none was widened. SortKeeping
 * then restores start_line order while tracking the result's index, and ReplaceGroupRange builds
 * on both. Reading the grid back works on copies, so a refused 定位值 leaves every record as it was.
 */
#include "core/pattern/group_ranges.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace tav {

namespace {

void CopySettings(const TGroupDef& from, TGroupDef& to) {
    to.group = from.group;
    to.flag = from.flag;
    to.feed_no = from.feed_no;
    to.pos_mode = from.pos_mode;
    to.sc_mode = from.sc_mode;
}

// Sorts by start_line and returns where the record at index went.
size_t SortKeeping(std::vector<TGroupDef>& list, size_t index) {
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting indexes with stable_sort keeps records with equal start_line in their old order and
    // lets the loop below find where index landed.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return list[x].start_line < list[y].start_line; });
    std::vector<TGroupDef> sorted;
    sorted.reserve(list.size());
    size_t where = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == index) where = i;
        sorted.push_back(list[order[i]]);
    }
    list = std::move(sorted);
    return where;
}

// Leading and trailing spaces and one leading '+' are allowed, and all the rest must be a number
// within int32, so " 12 " and "+7" pass while "", "   " and "1x" fail.
bool ParseWholeNumber(const std::string& text, long long& out) {
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    if (b == std::string::npos) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    if (*first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && p == last && out >= INT32_MIN && out <= INT32_MAX;
}

} // namespace

const std::array<int, 6> kGroupGridFlagBits = {0x01, 0x02, 0x04, 0x08, 0x80, 0x10};

size_t AddGroupRange(std::vector<TGroupDef>& list, int a, int b) {
    const size_t count = list.size(); // records appended in the pass are not visited
    bool haveResult = false;
    size_t result = 0;
    // Example: list {0..9}, add 3..5: the last branch cuts the record to 0..2 and appends a tail
    // 6..9. No record was widened, so 3..5 is appended, and sorting gives 0..2, 3..5, 6..9 and
    // returns 1.
    for (size_t i = 0; i < count; ++i) {
        TGroupDef& r = list[i];
        const int c = r.start_line, d = r.end_line;
        // An exact match returns its index at once, without the sort below.
        if (a == c && b == d) return i;
        if (c < a && a < d && d < b) {
            r.end_line = a - 1;
        } else if (a < c && c < b && b < d) {
            r.start_line = b + 1;
        } else if (a == c && b < d) {
            r.start_line = b + 1;
        } else if (a == c && b > d) {
            r.end_line = b;
            // Several records can be widened to a..b; result keeps the last of them.
            haveResult = true, result = i;
        } else if (c < a && b == d) {
            r.end_line = a - 1;
        } else if (a < c && b == d) {
            r.start_line = a;
            haveResult = true, result = i;
        } else if (a < c && b > d) {
            r.start_line = a;
            r.end_line = b;
            haveResult = true, result = i;
        } else if (c < a && b < d) {
            TGroupDef tail = r;
            tail.start_line = b + 1;
            r.end_line = a - 1;
            list.push_back(tail); // r may move: it is not used after this
        }
    }
    if (!haveResult) {
        TGroupDef added;
        added.start_line = a;
        added.end_line = b;
        added.group = kGroupA;
        added.flag = kDefaultGroupFlag;
        added.feed_no = 255;
        added.pos_mode = 0;
        added.sc_mode = 0;
        list.push_back(added);
        result = list.size() - 1;
    }
    return SortKeeping(list, result);
}

size_t ReplaceGroupRange(std::vector<TGroupDef>& list, size_t index, int a, int b) {
    // The settings are copied before erase shifts the later indexes; list.at throws
    // std::out_of_range for an index past the end.
    const TGroupDef settings = list.at(index);
    list.erase(list.begin() + std::ptrdiff_t(index));
    const size_t r = AddGroupRange(list, a, b);
    CopySettings(settings, list[r]);
    return r;
}

TGroupGridRow GroupGridRowFrom(const TGroupDef& g) {
    TGroupGridRow row;
    row.area = g.group - kGroupA;
    row.posMode = g.pos_mode;
    if (g.pos_mode > 0 && g.feed_no != 255) row.feedText = std::to_string(g.feed_no);
    for (size_t i = 0; i < kGroupGridFlagBits.size(); ++i) row.flags[i] = (g.flag & kGroupGridFlagBits[i]) != 0;
    row.scMode = g.sc_mode;
    return row;
}

void ReadGroupGridRow(const TGroupGridRow& row, TGroupDef& g) {
    TGroupDef r = g;
    r.group = row.area + kGroupA;
    r.pos_mode = row.posMode;
    r.feed_no = 255;
    if (r.pos_mode == 1 || r.pos_mode == 2) {
        if (row.feedText.empty()) {
            r.pos_mode = 0;
        } else {
            long long v = 0;
            if (!ParseWholeNumber(row.feedText, v))
                throw GridTextError("定位值 \"" + row.feedText + "\" 不是整数, 请改正后再操作.");
            // Only the low byte is kept: 300 stores 44 and -1 stores 255, which reads as none.
            r.feed_no = uint8_t(v & 0xFF);
        }
    }
    // Flag bits without a grid column are dropped; 0x40 comes back only through sc_mode.
    r.flag = 0;
    for (size_t i = 0; i < kGroupGridFlagBits.size(); ++i)
        if (row.flags[i]) r.flag |= kGroupGridFlagBits[i];
    r.sc_mode = row.scMode;
    if (r.sc_mode > 0) r.flag |= 0x40;
    g = r;
}

void ReadGroupGrid(const std::vector<TGroupGridRow>& rows, std::vector<TGroupDef>& list) {
    // Rows past the shorter of the two lists are ignored.
    std::vector<TGroupDef> read = list;
    for (size_t i = 0; i < rows.size() && i < read.size(); ++i) ReadGroupGridRow(rows[i], read[i]);
    list = std::move(read);
}

} // namespace tav
