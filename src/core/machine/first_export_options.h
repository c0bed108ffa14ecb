#pragma once
// The options of the first exporter's decomposition dialog ("分解处理",
// TfrmExportData), with the dialog's defaults. The dialog fills one
// TFirstExportOptions from its controls; the first exporter's
// decomposition, its layout-1 writer and the yarn-change writer read only
// this.

#include <string>

namespace tav {

struct TFirstExportOptions {
    // Decomposition.
    bool yarnChange = false;     // cbEnableFeed "使用调线换色"
    bool fixedCount = false;     // cbAllColorTh "固定数"
    int fixColorCount = 2;       // edtFixColorCount
    bool dropFloatRows = false;  // cbCleanAllNone "过虑浮线行"
    bool dropTuckRows = false;   // cbCleanAllTuck "过虑集圈行"
    bool even = false;           // cbOneColorTuck "均匀"
    bool hangLines = false;      // cbDxEnabled "直条   间隔"
    // Float breaking with tucks.
    bool tuckFloat = false;      // cbUseBNeeSel "集圈"
    int tuckLimit = 3;           // edtOptimizationValue "间隔"
    int stagger = 0;             // rbDivMod0..2; -1 when none is chosen (as 0)
    // Pictures.
    bool mirrorH = false;        // cbMirrorH "水平翻转"
    bool mirrorV = false;        // cbMirrorV "垂直翻转"
    int maxHeight = 0;           // edMaxHeight "自定义高度:", 0 off
    // Double jersey.
    bool doubleFaced = false;    // cbDouble "双面 "
    int doubleOrder = 1;         // rgDoubleOrder: 0 "正->底", 1 "底->正"
    int doubleMode = 1;          // rbDoubleMode1..3; 0 when none is chosen (as 1)
    int frCount = 2;             // edFrCount "正面行数" (模式3)
    bool bkEnabled = true;       // cbBkEnabled "底面行数"
    int bkCount = 2;             // edBkCount (模式3)
    bool insertRows = false;     // cbDoubleTuck "固定模 间隔"
    int insertSpace = 4;         // edDoubleTuckSpace
    int insertMode = 0;          // rgInsertMode: 编织, 奇偶编织, 集圈, 奇偶集圈
    // The yarn-change file (hidden controls).
    bool exportYarnData = false; // cbExportDxData "生成调线数据(调线电脑专用)"
    int dxOptimization = 8;      // edtDxOptimizationValue "优化阀门"
    bool bigEndian = true;       // cbDataType "模式"
};

// The hanging-line interval: the rows stand before every second pass.
constexpr int kHangLineInterval = 2;
// The largest custom height and fixed-row interval a spin edit offers.
constexpr int kMaxFirstExportCount = 65535;

// The message that refuses options no file could be made with, or "" when
// they are sound: a float limit below 0 (集圈 on), a stagger outside 0..2,
// a fixed pass count outside 1..16 (固定数 on), a custom height or a
// fixed-row interval outside 0..65535, 模式3 counts outside 0..65535 or a
// 模式3 front count of 0 with back rows to take. A double-jersey mode other
// than 2 and 3 counts as 模式1, an order other than 0 starts with the back.
std::string CheckFirstExportOptions(const TFirstExportOptions& o);

} // namespace tav
