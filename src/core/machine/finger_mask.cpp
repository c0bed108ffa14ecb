/*
 * Builds finger bitmasks, bit i for finger i, from one order or from eight boxes.
 */
#include "core/machine/finger_mask.h"

#include <cstddef>

namespace tav {

uint8_t FingerMaskFromOrder(int order) {
    // Orders outside 0..7 give no finger.
    return (order >= 0 && order < 8) ? uint8_t(1u << order) : 0;
}

uint8_t FingerMaskFromBoxes(const std::array<bool, 8>& boxes) {
    uint8_t mask = 0;
    for (int i = 0; i < 8; ++i)
        if (boxes[size_t(i)]) mask |= uint8_t(1u << i);
    return mask;
}

} // namespace tav
