#pragma once
// TfrmClearOptions "清除选项": how the selected rows or columns go: cleared
// to white (清除选择区域), removed from the picture with the rest moving up
// or left (删除 [图形]), or removed from the canvas, which shrinks
// (删除 [画布]). ShowClearOptions runs it.

#include "editor/choice_dialog.h"

namespace tav {

class TfrmClearOptions : public ChoiceDialog {
    Q_OBJECT
public:
    explicit TfrmClearOptions(QWidget* parent = nullptr);
};

// 0 clear, 1 remove from the picture, 2 remove from the canvas (the
// numbers of DeleteMode); -1 cancelled.
int ShowClearOptions();

} // namespace tav
