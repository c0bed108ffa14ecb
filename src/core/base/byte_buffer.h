#pragma once
// ByteBuffer: a growable block of bytes with a write position. It is the
// in-memory stream that pattern streams, compressed blocks, BMP files and
// machine-file sections travel in. Writing at the position overwrites and
// grows the buffer as needed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

    size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    size_t position() const { return pos_; }
    void seek(size_t pos) { pos_ = pos; }

    const uint8_t* data() const { return data_.data(); }
    uint8_t* data() { return data_.data(); }
    std::vector<uint8_t>& bytes() { return data_; }
    const std::vector<uint8_t>& bytes() const { return data_; }
    std::span<const uint8_t> span() const { return {data_.data(), data_.size()}; }

    // Empties the buffer and sets the position to 0.
    void clear() { data_.clear(); pos_ = 0; }
    // Replaces the whole content; the position goes to 0.
    void assign(std::vector<uint8_t> bytes) { data_ = std::move(bytes); pos_ = 0; }
    void reserve(size_t n) { data_.reserve(n); }

    // Writes n bytes at the position and advances it.
    void write(const void* src, size_t n);

private:
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
};

// Little-endian helpers over raw bytes, for fixed layouts read in place.
inline uint16_t GetU16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32LE(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutU16LE(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void PutU32LE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
// Big-endian readers, for the fields of PNG, Photoshop and JPEG files.
inline uint16_t GetU16BE(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t GetU32BE(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace tav
