/*
 * Writes n bytes at the position, growing the buffer and zero-filling any gap a seek past its end
 * left.
 */
#include "core/base/byte_buffer.h"

#include <cstring>

namespace tav {

void ByteBuffer::write(const void* src, size_t n) {
    if (n == 0) return;
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    std::memcpy(data_.data() + pos_, src, n);
    pos_ += n;
}

} // namespace tav
