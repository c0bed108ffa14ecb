#include "core/machine/export_options.h"

namespace tav {

const char* const kPlushItems[7] = {"1X1 - EX", "1X1", "1X2 - EX", "1X2", "1X3 - EX", "1X3 ", "N:1X1"};

int PlushWidenFactor(const TExportOptions& o) {
    if (!o.plush) return 1;
    switch (o.plushItem) {
    case pi1x1Ex: return 2;
    case pi1x2Ex: return 3;
    case pi1x3Ex: return 4;
    default: return 1;
    }
}

int PlushStep(int item) {
    if (item >= pi1x1Ex && item <= pi1x2) return 1;
    if (item == pi1x3Ex || item == pi1x3) return 2;
    return 0;
}

int FixedRowsInterval(int frCount, int bkCount) { return frCount + bkCount; }

std::string CheckExportOptions(const TExportOptions& o) {
    if (o.plush && (o.plushItem < pi1x1Ex || o.plushItem > piN1x1))
        return "请选择毛绒专用的方式!";
    // A limit of 0 breaks every float needle; a negative one has no spacing.
    if (o.knitFloat && o.knitLimit < 0) return "插入成圈点的间隔不能为负数!";
    if (o.tuckFloat && o.tuckLimit < 0) return "集圈的间隔不能为负数!";
    if ((o.knitFloat || o.tuckFloat) && (o.stagger < 0 || o.stagger > 2))
        return "浮线控制的排列方式无效!";
    if (o.doubleFaced) {
        if (o.doubleOrder < 0 || o.doubleOrder > 1) return "双面的顺序无效!";
        if (o.doubleMode < 1 || o.doubleMode > 3) return "双面的模式无效!";
        // Negative 模式3 counts, a fixed-row start below 0 and an interval
        // of 0 or less all give a section that ends (see PlanInterleave).
        if (o.insertRows && !o.doubleDiv && (o.insertMode < 0 || o.insertMode > 3))
            return "固定行的类型无效!";
    }
    return {};
}

} // namespace tav
