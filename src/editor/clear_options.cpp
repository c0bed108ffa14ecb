/*
 * Fills ChoiceDialog with the three clear choices. ShowClearOptions runs it modally and returns
 * the chosen index, or -1.
 */
#include "editor/clear_options.h"

namespace tav {

TfrmClearOptions::TfrmClearOptions(QWidget* parent)
    : ChoiceDialog("frmClearOptions", "清除选项", {263, 173},
                   {{"rbClearAll", "清除选择区域"}, {"rbRemoveGraph", "删除 [图形] "}, {"rbRemoveCanvas", "删除 [画布]"}},
                   parent) {}

int ShowClearOptions() {
    TfrmClearOptions dlg;
    return dlg.Run();
}

} // namespace tav
