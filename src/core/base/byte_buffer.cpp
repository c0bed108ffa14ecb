#include "core/base/byte_buffer.h"

#include "core/base/errors.h"

#include <cstring>

namespace tav {

void ByteBuffer::write(const void* src, size_t n) {
    if (n == 0) return;
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    std::memcpy(data_.data() + pos_, src, n);
    pos_ += n;
}

void ByteBuffer::writeU16(uint16_t v) {
    uint8_t b[2];
    PutU16LE(b, v);
    write(b, 2);
}

void ByteBuffer::writeU32(uint32_t v) {
    uint8_t b[4];
    PutU32LE(b, v);
    write(b, 4);
}

void ByteBuffer::read(void* dst, size_t n) {
    if (n > remaining()) throw StreamReadError("数据不完整: 读取超出数据末尾");
    if (n) std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
}

uint16_t ByteBuffer::readU16() {
    uint8_t b[2];
    read(b, 2);
    return GetU16LE(b);
}

uint32_t ByteBuffer::readU32() {
    uint8_t b[4];
    read(b, 4);
    return GetU32LE(b);
}

} // namespace tav
