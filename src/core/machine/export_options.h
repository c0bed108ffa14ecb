#pragma once
// The options of the export window ("分解处理") that decide the jacquard
// file, with the window's defaults. The window fills one TExportOptions from
// its controls; the decomposition and the writer read only this.

#include <string>

namespace tav {

// Items of 毛绒专用 (cmbMaoRong).
enum PlushItem : int {
    piNone = -1,
    pi1x1Ex = 0, pi1x1 = 1, pi1x2Ex = 2, pi1x2 = 3, pi1x3Ex = 4, pi1x3 = 5, piN1x1 = 6,
};
// The texts of the plush items, in item order.
extern const char* const kPlushItems[7];   // "1X1 - EX" .. "N:1X1"

struct TExportOptions {
    // Grids and decomposition.
    bool showAll = false;        // cbShowAll "全部显示"
    bool yarnChange = false;     // cbEnableFeed "调线模式"
    bool plush = false;          // cbMaoRong "毛绒专用"
    int plushItem = pi1x1Ex;     // cmbMaoRong item; piNone when none is chosen
    bool groupOut = false;       // cbGroupOut "分区输出"
    bool exportOrg = false;      // cbExportOrg "1:1分解" (the decomposition takes it only without 调线模式)
    // Float control of the front.
    bool tuckFloat = false;      // cbUseBNeeSel "集圈"
    int tuckLimit = 3;           // edtOptimizationValue "间隔"; 0 breaks every float needle
    bool touchOpt = true;        // cbTouchOpt "优化"
    int stagger = 0;             // rbDivMod0..2
    bool knitFloat = false;      // cbLaJiaEnabled "插入成圈点"
    int knitLimit = 1;           // edtLaJiaSpace; 0 breaks every float needle
    // Pictures and mirroring.
    bool embedImage = true;      // cbEmbImage "嵌入原图"
    bool feedInfo = true;        // cbFeedInfo "颜色信息"
    bool mirrorH = false;        // cbMirrorH "水平翻转"
    bool mirrorV = false;        // cbMirrorV "垂直翻转"
    // Double-faced knitting.
    bool doubleFaced = false;    // cbDouble "双面模式"
    bool doubleDiv = false;      // cbDoubleDiv "分离式"
    int doubleOrder = 1;         // rgDoubleOrder: 0 "正->底", 1 "底->正"
    int doubleMode = 1;          // rbDoubleMode1..3
    int frCount = 2;             // edFrCount "正面 .. 行" (模式3; below 0 alternates by pattern rows)
    bool bkEnabled = true;       // cbBkEnabled "底面"
    int bkCount = 2;             // edBkCount "底面 .. 行" (模式3; 0 leaves the back out)
    bool insertRows = false;     // cbDoubleTuck "插入固定行"
    int insertOffset = 0;        // edInsertOffset "起点"; below 0 starts at once
    int insertSpace = 4;         // edInsertSpace "间隔"; 0 or less: no fixed rows
    int insertMode = 0;          // rgInsertMode: 成圈, 1X1成圈, 集圈, 1X1集圈

    bool operator==(const TExportOptions&) const = default;
};

// The widening of the front for the plush item: "1X1 - EX" 2, "1X2 - EX" 3,
// "1X3 - EX" 4, any other 1. 1 when plush is off.
int PlushWidenFactor(const TExportOptions& o);
// The needle step of the plush gate: 1 for items 0..3, 2 for 4 and 5, 0 for
// the N mode.
int PlushStep(int item);

// The interval of the fixed rows that the counts of 模式3 set (both export
// windows): one round of front rows and back rows.
int FixedRowsInterval(int frCount, int bkCount);

// Checks the options before anything is built: the message that refuses
// them, or "" when they are sound. Refused: negative float limits, a
// stagger other than 0..2, 毛绒专用 without an item, an unknown double-faced
// mode or order, an unknown fixed-row type.
std::string CheckExportOptions(const TExportOptions& o);

} // namespace tav
