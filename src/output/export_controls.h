#pragma once
// The controls both decomposition windows hold alike (TfrmExportData, the
// first exporter's dialog, and TfrmExportDoc, the export window of a
// library pattern): the pager of the five colour grids, the tuck-mode
// buttons, the mirror boxes, the double-faced group and the footer (size,
// progress, 导出/保存 and 取消). BuildExportControls makes them with each
// window's captions, names and limits; each window lays them out in its
// own place and connects its handlers, except the row counts of 模式3,
// whose interval box follows them here for both.
//
// Usage: a window keeps one ExportControls member, calls BuildExportControls
// while it builds its layout and reads the shared options with
// ReadExportControls.

#include "core/machine/color_settings.h"
#include "editor/child_window.h"

#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace tav {

class RadioCell;

// The colour grids of both windows: the areas (groups) A..D, then the back.
constexpr int kExportGridCount = kAreaCount;

// What differs between the windows in the shared controls.
struct ExportControlTexts {
    std::array<const char*, kExportGridCount> pages; // the grids' tab captions
    std::array<const char*, 3> tuckModes;            // rbDivMod0..2
    const char* doubleFaced;                         // cbDouble
    const char* backRows;                            // cbBkEnabled
    const char* fixedRows;                           // cbDoubleTuck
    const char* fixedRowsInterval;                   // the interval box's object name
    int fixedRowsIntervalMax;
    int rowCountMax;                                 // edFrCount, edBkCount
    std::array<const char*, 4> insertModes;          // rgInsertMode
    const char* save;                                // BitBtn1
};

struct ExportControls {
    // The grid pages "opPageA".."opPageBack" with "grGroupAColor".."grGroupBkColor".
    QTabWidget* AdvOfficePager1 = nullptr;
    std::array<QTableWidget*, kExportGridCount> grids{};
    std::array<QRadioButton*, 3> rbDivMod{};
    QCheckBox* cbMirrorH = nullptr;
    QCheckBox* cbMirrorV = nullptr;
    QCheckBox* cbDouble = nullptr;
    RadioCell* rgDoubleOrder = nullptr;
    std::array<QRadioButton*, 3> rbDoubleMode{};
    QSpinBox* edFrCount = nullptr;
    QCheckBox* cbBkEnabled = nullptr;
    QSpinBox* edBkCount = nullptr;
    QCheckBox* cbDoubleTuck = nullptr;
    QSpinBox* fixedRowsInterval = nullptr; // edDoubleTuckSpace, edInsertSpace
    RadioCell* rgInsertMode = nullptr;
    QLabel* lbSize = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // 导出(&E), 保存(&E)
    QPushButton* BitBtn2 = nullptr; // 取消(&C)
    // A load or an export runs; the grids are being filled (their edits are
    // not the designer's).
    bool busy = false;
    bool rendering = false;

    // edBkCountChange: the fixed rows' interval becomes one round of the
    // 模式3 front and back rows.
    void edBkCountChange();
};

// Makes the controls of c, owned by owner until laid out. Each grid's edits
// go to onCellChanged(grid, row, column); a change of the 模式3 row counts
// runs edBkCountChange. Tuck mode 0, 模式1, 底->正 and
// the first insert mode stand chosen; the double-faced modes, the row
// counts, the fixed rows and their interval start disabled, the progress
// bar hidden and the size empty.
void BuildExportControls(ExportControls& c, const ExportControlTexts& texts, QWidget* owner,
                         std::function<void(int grid, int row, int col)> onCellChanged);

// The index of the checked button of a set of three, -1 when none is.
int CheckedIndex(const std::array<QRadioButton*, 3>& buttons);

// The options both windows read alike from the shared controls (all but
// whether the picture is knitted double-faced).
template <class Options>
void ReadExportControls(const ExportControls& c, Options& o);

} // namespace tav
