/*
 * Validates the first exporter's options and returns the message of the first rule that fails, or
 * an empty string. The double-face rules apply only when doubleFaced is set, and the row counts
 * are checked only in mode 3.
 */
#include "core/machine/first_export_options.h"

#include "core/pattern/pattern_stream.h"

namespace tav {

namespace {
bool InCount(int v) { return v >= 0 && v <= kMaxFirstExportCount; }
} // namespace

std::string CheckFirstExportOptions(const TFirstExportOptions& o) {
    if (o.tuckFloat && o.tuckLimit < 0) return "集圈的间隔不能为负数!";
    if (o.stagger < -1 || o.stagger > 2) return "集圈模式无效!";
    if (o.yarnChange && o.fixedCount && o.fixColorCount > kColorSetSize)
        return "固定数 (" + std::to_string(o.fixColorCount) + ") 超过 16, 一行最多分解 16 次!";
    if (!InCount(o.maxHeight)) return "自定义高度必须在 0 - 65535 之间!";
    if (!o.doubleFaced) return {};
    if (o.doubleMode == 3) {
        if (!InCount(o.frCount) || !InCount(o.bkCount)) return "正面和底面行数必须在 0 - 65535 之间!";
        // Turns end only by taking front rows: without any, they never end.
        if (o.frCount == 0 && o.bkCount > 0) return "模式3 的正面行数为 0, 无法交替输出!";
    }
    // Mode 3 with both counts 0 passes the check above.
    if (o.insertRows && !InCount(o.insertSpace)) return "固定模间隔必须在 0 - 65535 之间!";
    return {};
}

} // namespace tav
