#pragma once
// Finger masks of fed colours: which yarn-changing fingers ('A'+i for bit i)
// feed a colour. In yarn-change mode the designer ticks the fingers; without
// it the order of the colour picks the one finger.

#include <array>
#include <cstdint>

namespace tav {

// The single finger of an order: bit order, 0 from order 8 on.
uint8_t FingerMaskFromOrder(int order);
// Bit i for each ticked box i of A..H.
uint8_t FingerMaskFromBoxes(const std::array<bool, 8>& boxes);

} // namespace tav
