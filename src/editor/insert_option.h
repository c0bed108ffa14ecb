#pragma once
// TfrmInsertOptions "插入空行选项": whether the Insert key's empty rows or
// columns push the picture's end out (插入空行(列)) or enlarge the canvas
// (插入空行(列)并相应扩大画布). ShowInsertOptions runs it.

#include "editor/choice_dialog.h"

namespace tav {

class TfrmInsertOptions : public ChoiceDialog {
    Q_OBJECT
public:
    explicit TfrmInsertOptions(QWidget* parent = nullptr);
};

// 0: insert, canvas unchanged; 1: insert and enlarge; -1: cancelled.
int ShowInsertOptions();

} // namespace tav
