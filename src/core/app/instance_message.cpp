/*
 * Builds the newline-ended hand-over message and checks incoming bytes against it, refusing
 * oversized, relative, NUL-bearing or malformed UTF-8 lines.
 */
#include "core/app/instance_message.h"

#include <algorithm>

namespace tav {

std::string InstanceMessage(const std::string& path) { return path + '\n'; }

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](size_t k) { return uint8_t(text[k]); };
        const uint8_t b = byte(i);
        size_t n = 0;
        uint32_t low = 0;
        uint32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            n = 1, low = 0x80, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, low = 0x800, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, low = 0x10000, c = b & 0x07;
        } else {
            return false;
        }
        // The lead byte needs n continuation bytes after it; fewer left in text means a truncated
        // sequence.
        if (text.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        // The per-length minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
        // Surrogates and values past U+10FFFF are also refused.
        if (c < low || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

InstanceMessageReader::State InstanceMessageReader::take(std::span<const uint8_t> bytes) {
    if (state_ != State::Waiting) return state_;
    const auto newline = std::find(bytes.begin(), bytes.end(), uint8_t('\n'));
    const size_t count = size_t(newline - bytes.begin());
    // The newline counts towards the limit.
    if (line_.size() + count + (newline != bytes.end()) > kMaxInstanceMessage) return state_ = State::Refused;
    line_.append(reinterpret_cast<const char*>(bytes.data()), count);
    if (newline == bytes.end()) return state_;
    const bool absolute = line_.empty() || line_.front() == '/';
    if (!absolute || line_.find('\0') != std::string::npos || !IsValidUtf8(line_)) return state_ = State::Refused;
    // The path moves out and the buffer is reset; later calls return Complete unchanged.
    path_ = std::move(line_);
    line_.clear();
    return state_ = State::Complete;
}

} // namespace tav
