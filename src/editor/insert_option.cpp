/*
 * Declares the insert-options choice dialog as a ChoiceDialog with two radio options, and runs it
 * modally to return the chosen index.
 */
#include "editor/insert_option.h"

namespace tav {

TfrmInsertOptions::TfrmInsertOptions(QWidget* parent)
    : ChoiceDialog("frmInsertOptions", "插入空行选项", {262, 160},
                   {{"rbInsertEmpty", "插入空行(列)"}, {"rbInsertAndResize", "插入空行(列)并相应扩大画布"}}, parent) {}

int ShowInsertOptions() {
    TfrmInsertOptions dlg;
    return dlg.Run();
}

} // namespace tav
