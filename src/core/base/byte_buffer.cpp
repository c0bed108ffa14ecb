#include "core/base/byte_buffer.h"

#include "core/base/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw FileError("无法打开文件: " + path);
    struct stat st {};
    if (::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) > maxBytes) {
        std::fclose(f);
        throw LimitError("文件太大 (" + std::to_string(st.st_size) + " 字节, 最多 " + std::to_string(maxBytes) +
                         " 字节): " + path);
    }
    std::vector<uint8_t> out;
    uint8_t chunk[65536];
    size_t n;
    // The limit holds also for a file that grows while it is read.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (out.size() + n > maxBytes) {
            std::fclose(f);
            throw LimitError("文件太大 (超过 " + std::to_string(maxBytes) + " 字节): " + path);
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw FileError("读取文件失败: " + path);
    return out;
}

void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) throw FileError("无法创建文件: " + path + " (" + std::strerror(errno) + ")");
    // mkstemp creates the file 0600; a saved file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += size_t(w);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        const std::string why = std::strerror(errno);
        std::remove(tmp.c_str());
        throw FileError("写入文件失败: " + path + " (" + why + ")");
    }
}

} // namespace tav
