#include "core/base/file_io.h"

#include "core/base/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {

namespace {

std::string Why() { return std::strerror(errno); }

[[noreturn]] void TooLarge(const std::string& path, uint64_t size, uint64_t maxBytes) {
    throw LimitError("文件太大 (" + std::to_string(size) + " 字节, 最多 " + std::to_string(maxBytes) +
                     " 字节): " + path);
}

// Reads up to n bytes at offset into out; the count read (0 at the end).
size_t ReadSome(int fd, uint8_t* out, size_t n, uint64_t offset, const std::string& path) {
    for (;;) {
        const ssize_t got = ::pread(fd, out, n, off_t(offset));
        if (got >= 0) return size_t(got);
        if (errno != EINTR) throw FileError("读取文件失败: " + path + " (" + Why() + ")");
    }
}

// Fills out from offset until it is full or the file ends; the count read.
size_t ReadFull(int fd, uint8_t* out, size_t n, uint64_t offset, const std::string& path) {
    size_t done = 0;
    while (done < n) {
        const size_t got = ReadSome(fd, out + done, n - done, offset + done, path);
        if (got == 0) break;
        done += got;
    }
    return done;
}

} // namespace

FileReader::FileReader(const std::string& path) : path_(path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw FileError("无法打开文件: " + path + " (" + Why() + ")");
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw FileError("不是普通文件, 无法读取: " + path);
    }
    size_ = uint64_t(st.st_size);
}

FileReader::~FileReader() { ::close(fd_); }

std::vector<uint8_t> FileReader::readAt(uint64_t offset, size_t n) const {
    std::vector<uint8_t> out(offset < size_ ? size_t(std::min<uint64_t>(n, size_ - offset)) : 0);
    out.resize(ReadFull(fd_, out.data(), out.size(), offset, path_));
    return out;
}

void FileReader::checkSize(uint64_t maxBytes) const {
    if (size_ > maxBytes) TooLarge(path_, size_, maxBytes);
}

std::vector<uint8_t> FileReader::readAll(uint64_t maxBytes) const {
    checkSize(maxBytes);
    std::vector<uint8_t> out(static_cast<size_t>(size_));
    out.resize(ReadFull(fd_, out.data(), out.size(), 0, path_));
    if (out.size() < size_) return out;   // the file shrank while it was read
    // A file that grew while it was read: the rest, up to the limit.
    uint8_t chunk[65536];
    while (const size_t got = ReadSome(fd_, chunk, sizeof chunk, out.size(), path_)) {
        if (out.size() + got > maxBytes) TooLarge(path_, out.size() + got, maxBytes);
        out.insert(out.end(), chunk, chunk + got);
    }
    return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes) {
    return FileReader(path).readAll(maxBytes);
}

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Closes now; false (errno set) when the close reports a failure.
    bool close() {
        const int rc = ::close(fd);
        fd = -1;
        return rc == 0;
    }
};

constexpr char kTemporaryChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char kTemporaryMark[] = ".tmp-";
constexpr size_t kTemporaryLetters = 6;

// A name beside the target that nothing else uses as it is tried.
std::string TemporaryName(const std::string& path) {
    thread_local std::mt19937 random{std::random_device{}()};
    std::string name = path + kTemporaryMark;
    for (size_t i = 0; i < kTemporaryLetters; ++i) name += kTemporaryChars[random() % (sizeof kTemporaryChars - 1)];
    return name;
}

// The folder of path, for the unnamed file.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether name is one that TemporaryName gives for target's name.
bool IsTemporaryOf(std::string_view name, std::string_view target) {
    const std::string_view mark = kTemporaryMark;
    if (name.size() != target.size() + mark.size() + kTemporaryLetters || name.substr(0, target.size()) != target ||
        name.substr(target.size(), mark.size()) != mark)
        return false;
    return name.substr(target.size() + mark.size()).find_first_not_of(kTemporaryChars) == std::string_view::npos;
}

// A temporary is locked (flock) by its writer from the moment it is made
// until it has taken the target's place; one that nobody holds was left by
// a writer that died between naming it and the rename. The next write of
// the target removes those.
void RemoveLeftTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path), target = NameOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTemporaryOf(e->d_name, target)) continue;
        const std::string leftover = folder + "/" + e->d_name;
        Fd f{::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
        struct stat st {};
        if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(f.fd, LOCK_EX | LOCK_NB) == 0) ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

// Holds the writer's lock on its temporary (see RemoveLeftTemporaries) on
// a descriptor of its own, so it outlasts the closing of the one written.
struct TemporaryLock {
    Fd held;
    // False (errno set) when the lock cannot be held; a file system that
    // offers no locks is written without.
    bool take(int fd) {
        int rc;
        while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        if (rc != 0) return errno == EOPNOTSUPP || errno == ENOLCK || errno == EINVAL;
        held.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        return held.fd >= 0;
    }
};

// Writes the new content to a descriptor: false (errno set) when a write
// fails; a source that cannot be read throws FileError.
using Fill = std::function<bool(int fd)>;

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, p + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(w);
    }
    return true;
}

// Fills fd, gives it the mode a replaced file had, and flushes it to the
// disk; false (errno set) on failure.
bool FillAndFlush(int fd, const Fill& fill, const struct stat* replaced) {
    if (replaced && ::fchmod(fd, replaced->st_mode & 07777) != 0) return false;
    return fill(fd) && ::fsync(fd) == 0;
}

[[noreturn]] void WriteFailed(const std::string& path, const std::string& why) {
    throw FileError("写入文件失败: " + path + " (" + why + ")");
}

// Renames the complete temporary over the target; removes it on failure.
void ReplaceBy(const std::string& tmp, const std::string& path) {
    if (std::rename(tmp.c_str(), path.c_str()) == 0) return;
    const std::string why = Why();
    std::remove(tmp.c_str());
    WriteFailed(path, why);
}

// The unnamed file: nothing of it stays should the program die before it
// is named. False when the system or the file system offers no unnamed
// files, or no way to name one: the caller then writes a named temporary.
bool WriteThroughUnnamedFile(const std::string& path, const Fill& fill, const struct stat* replaced) {
    Fd f{::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
    if (f.fd < 0) return false;
    TemporaryLock lock;
    if (!lock.take(f.fd) || !FillAndFlush(f.fd, fill, replaced)) WriteFailed(path, Why());
    const std::string self = "/proc/self/fd/" + std::to_string(f.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tmp = TemporaryName(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (!f.close()) {
                const std::string why = Why();
                std::remove(tmp.c_str());
                WriteFailed(path, why);
            }
            ReplaceBy(tmp, path);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// A named temporary, for file systems without unnamed files.
void WriteThroughNamedFile(const std::string& path, const Fill& fill, const struct stat* replaced) {
    Fd f;
    std::string tmp;
    for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
        tmp = TemporaryName(path);
        f.fd = ::open(tmp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (f.fd < 0 && errno != EEXIST) break;
    }
    if (f.fd < 0) throw FileError("无法创建文件: " + path + " (" + Why() + ")");
    TemporaryLock lock;
    bool written = false;
    try {
        written = lock.take(f.fd) && FillAndFlush(f.fd, fill, replaced) && f.close();
    } catch (...) {
        std::remove(tmp.c_str());
        throw;
    }
    if (!written) {
        const std::string why = Why();
        std::remove(tmp.c_str());
        WriteFailed(path, why);
    }
    ReplaceBy(tmp, path);
}

// The file a path names after its symbolic links (a link that leads
// nowhere names the file it would lead to); path itself when it is none.
std::string ThroughLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || size_t(n) >= target.size()) return path;
        target.resize(size_t(n));
        path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
    }
    WriteFailed(path, std::strerror(ELOOP));
}

// What a node that is no regular file is, for the message that refuses it.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "文件夹";
    if (S_ISFIFO(mode)) return "管道";
    if (S_ISSOCK(mode)) return "套接字";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "设备";
    return "特殊文件";
}

// Replaces the file at path (through its symbolic links) by what fill
// writes; a file the user may not write is refused, and so is anything
// that is no regular file: renamed over, a device or a FIFO would be
// replaced by a file (for the superuser, the null device too).
void ReplaceFile(const std::string& requested, const Fill& fill) {
    const std::string path = ThroughLinks(requested);
    struct stat st {};
    const bool replacing = ::stat(path.c_str(), &st) == 0;
    if (replacing && !S_ISREG(st.st_mode))
        WriteFailed(requested, std::string("不是普通文件 (") + KindOf(st.st_mode) + "), 不能替换");
    // A file without any write permission is read-only for everyone, the
    // superuser too (whom the system would let write anything).
    if (replacing && (st.st_mode & 0222) == 0) WriteFailed(requested, "文件为只读");
    if (replacing && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) WriteFailed(requested, Why());
    const struct stat* replaced = replacing ? &st : nullptr;
    RemoveLeftTemporaries(path);
    if (!WriteThroughUnnamedFile(path, fill, replaced)) WriteThroughNamedFile(path, fill, replaced);
}

} // namespace

void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    ReplaceFile(path, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

void CopyFileAtomic(const std::string& source, const std::string& target) {
    const FileReader in(source);
    // A piece at a time from the start, also when a second attempt writes
    // the copy again: a library may be far larger than memory allows.
    ReplaceFile(target, [&](int fd) {
        constexpr size_t kPiece = size_t(1) << 20;
        for (uint64_t at = 0; at < in.size(); at += kPiece) {
            const std::vector<uint8_t> piece = in.readAt(at, kPiece);
            if (piece.empty()) break;   // the source shrank
            if (!WriteAll(fd, piece.data(), piece.size())) return false;
        }
        return true;
    });
}

} // namespace tav
