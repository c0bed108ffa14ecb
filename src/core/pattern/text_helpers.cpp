/*
 * Turns a finger mask into its letters, and parses a text field as an int after trimming spaces.
 */
#include "core/pattern/text_helpers.h"

#include <charconv>

namespace tav {

std::string FingerMaskLetters(uint8_t mask) {
    std::string out;
    for (int i = 0; i < 8; ++i)
        if (mask & (1u << i)) out += char('A' + i);
    return out;
}

std::optional<int> StrToInt(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return std::nullopt;
    const size_t b = text.find_last_not_of(' ');
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    // from_chars rejects a leading '+', so it is skipped here.
    if (*first == '+') ++first;
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // end != last rejects trailing non-digits; out-of-range numbers set ec.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

} // namespace tav
