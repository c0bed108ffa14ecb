#pragma once
// Small text helpers: the finger letters of a finger mask and reading a
// whole number from a text field.

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

// The letters of the set bits of a finger mask in bit order, 'A' for bit 0
// up to 'H' for bit 7, without separator ("AC" for 5, "" for 0).
std::string FingerMaskLetters(uint8_t mask);
// The whole number a text field holds: decimal digits with an optional
// sign and blanks around them; nothing for any other text or a number
// outside the int range.
std::optional<int> StrToInt(const std::string& text);

} // namespace tav
