#pragma once
// The texts the windows write into the main window's status bar, one
// function for each panel's text (see ChildFrame::SetStatusText), so that
// every writer of a panel formats it alike and the frame sizes each panel
// by the text these make of the largest values.

#include "core/color/palette.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace tav {

// Panel 0: the pointer's column and row, with the size of a shape being
// dragged behind them: "12,7" or "12,7 [5,3]".
QString PointText(int column, int row, std::optional<std::pair<int, int>> shapeSize = std::nullopt);
// Panel 2: the colour under the pointer, "RGB(255,0,0)".
QString PointColorText(TColor color);
// Panel 3: the zoom in percent, whole: "×125%".
QString ZoomText(double percent);
// Panel 4: the picture's size, "120×80".
QString PictureSizeText(int width, int height);
// Panel 5: the number of colours the picture shows, "颜色量: 12".
QString ColorCountText(int64_t count);
// Panel 6: the size of the selection's box, "选择区域: (10,4)".
QString SelectionSizeText(int width, int height);

} // namespace tav
