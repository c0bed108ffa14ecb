#pragma once
// When the pattern editor's commands may run: one table of what each needs
// of the document (a view that may be changed, the plain view rather than
// the repeat view, a selection), which the commands read before they run
// and the editor's menu reads to grey its entries in a read-only view.

#include "core/paint/pattern_document.h"

namespace tav {

enum CommandNeed : unsigned {
    kNeedsWritable = 1,       // not a read-only view
    kNeedsPlainView = 2,      // not the repeat view
    kNeedsSelection = 4,      // a selection of any shape
    kNeedsSelectionRect = 8,  // a selection the rectangle-based commands can use
};

// The editor's commands that need something of the document.
enum class PatternCommand {
    None,               // needs nothing
    Copy,               // 复制 the selection
    Cut,                // 剪切
    Crop,               // 裁剪
    Clear,              // 清除
    PasteIntoSelection, // the pastes into the selection
    Paste,              // 粘贴 (as a layer, or into the selection)
    CopyAll,            // the whole picture into the pattern brush
    InsertRowsColumns,  // 插入空行 / 插入空列
    DeleteRowsColumns,  // 删除选择行 / 删除选择列
    InsertBySelection,  // insert as the selection's shape says
    InsertPicture,      // 插入图像(&G)
    PastePicture,       // a picture file or bitmap stretched into the selection
    ReplaceColors,      // 颜色替换(&F)
    ReplaceColorsInSelection, // 局部颜色替换(&A)
    HangingLines,       // 插入吊线(&X), 插入垂直线(&V)
    Resize,             // 大小设置(&S)
    Mirror,             // 水平镜像, 垂直镜像
    Rotate,             // 旋转(&R)
    Save,               // 保存
};

struct CommandRule {
    unsigned needs = 0;                  // CommandNeed bits
    const char* noSelection = nullptr;   // told when the selection is missing; nullptr: refused quietly
};

const CommandRule& CommandRuleOf(PatternCommand command);

// Why the command may not run on doc now, the needs checked in the order
// of CommandNeed; None when it may.
enum class CommandRefusal { None, ReadOnly, RepeatView, NoSelection };
CommandRefusal CommandRefusalOf(const PatternDocument& doc, PatternCommand command);

} // namespace tav
