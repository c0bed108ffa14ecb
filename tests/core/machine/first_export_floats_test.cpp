#include "core/machine/first_export_floats.h"

#include "core/base/errors.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tav {
namespace {

// Pass rows from strings of needle codes; "H" before a string makes it a
// hanging-line row.
std::vector<uint8_t> Rows(const std::vector<std::string>& rows) {
    std::vector<uint8_t> out;
    for (std::string r : rows) {
        std::vector<uint8_t> row(16, 0);
        if (r[0] == 'H') {
            row[10] = 1;
            r.erase(0, 1);
        }
        for (char c : r) row.push_back(uint8_t(c - '0'));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::string Needles(const std::vector<uint8_t>& rows, int width, int r) {
    std::string s;
    for (int i = 0; i < width; ++i) s += char('0' + rows[size_t(r) * size_t(width + 16) + 16 + size_t(i)]);
    return s;
}

TEST(FirstExportFloats, TwelveMissesAfterAPassRow) {
    std::vector<uint8_t> rows = Rows({"222222222222", "222222222222", "222222222222"});
    BreakFirstExportFloats(rows, 12, 3, 0);
    EXPECT_EQ(Needles(rows, 12, 0), "212212221221");   // 1, 4, 8, then the ends rule at 11
    EXPECT_EQ(Needles(rows, 12, 1), "122122212212");   // candidates 3, 7, 11
    EXPECT_EQ(Needles(rows, 12, 2), "221222122212");   // candidates 2, 6, 10
}

TEST(FirstExportFloats, HangingLineRowsKeepThePhaseAndServeAsTheRowBelow) {
    // Below needle 4 the hanging-line row knits, so the break goes to the
    // ends of the knitted stretch 3..5 below: needle 6, and needle 2, where
    // the tuck already at needle 1 moves over.
    std::vector<uint8_t> rows = Rows({"H222333222222", "222222222222"});
    BreakFirstExportFloats(rows, 12, 3, 0);
    EXPECT_EQ(Needles(rows, 12, 0), "222333222222");   // the hanging-line row is left alone
    EXPECT_EQ(Needles(rows, 12, 1), "221222121221");
}

TEST(FirstExportFloats, FloatsNoLongerThanTheLimitStay) {
    std::vector<uint8_t> rows = Rows({"3222322232"});
    BreakFirstExportFloats(rows, 10, 3, 0);
    EXPECT_EQ(Needles(rows, 10, 0), "3222322232");
}

TEST(FirstExportFloats, NothingIsWrittenOutsideTheRow) {
    // The stitches below reach needle 0, so the break of needle 1 has no
    // float needle on its left; on its right the tuck at 5 gives way to
    // tucks at 4 and 6. Nothing is written before needle 0.
    std::vector<uint8_t> rows = Rows({"H3333222222222222", "2222212222222222"});
    const std::vector<uint8_t> before = rows;
    BreakFirstExportFloats(rows, 16, 3, 0);
    EXPECT_TRUE(std::equal(rows.begin() + 32, rows.begin() + 48, before.begin() + 32)); // the row header
    EXPECT_EQ(Needles(rows, 16, 1), "2222121212221222");
}

TEST(FirstExportFloats, RefusesANegativeLimit) {
    std::vector<uint8_t> rows = Rows({"22"});
    EXPECT_THROW(BreakFirstExportFloats(rows, 2, -1, 0), LimitError);
}

} // namespace
} // namespace tav
