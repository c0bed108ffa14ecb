/*
 * Builds each status-bar panel's text with QString::arg, so numbers appear in plain decimal
 * without digit grouping.
 */
#include "editor/status_text.h"

#include "editor/display_text.h"

namespace tav {

QString PointText(int column, int row, std::optional<std::pair<int, int>> shapeSize) {
    const QString point = QString("%1,%2").arg(column).arg(row);
    // The bracketed size is added only when a shape size is given: 12,7 with {5,3} makes "12,7
    // [5,3]".
    return shapeSize ? point + QString(" [%1,%2]").arg(shapeSize->first).arg(shapeSize->second) : point;
}

QString PointColorText(TColor color) {
    return QString("RGB(%1,%2,%3)").arg(ColorR(color)).arg(ColorG(color)).arg(ColorB(color));
}

// Format 'f' with no decimals rounds the percent, so 124.6 gives "×125%".
QString ZoomText(double percent) { return U("×%1%").arg(percent, 0, 'f', 0); }

QString PictureSizeText(int width, int height) { return U("%1×%2").arg(width).arg(height); }

QString ColorCountText(int64_t count) { return U("颜色量: %1").arg(count); }

QString SelectionSizeText(int width, int height) { return U("选择区域: (%1,%2)").arg(width).arg(height); }

} // namespace tav
