#pragma once
// Files read whole and written whole: the one way the program reads and
// writes its files.
//
// FileReader opens a file for reading only when it is a regular file: a
// folder, a FIFO, a device or a link to one is refused before a byte is
// read, so no read can wait for a writer forever or run on without end.
// Its size is known before anything is read; readers of a format read the
// little that tells how large their file can be (readAt), then the whole
// file (readAll), which refuses a file larger than the format's limit
// before reading it and makes its buffer once, at the size known.
//
// WriteFileAtomic (and CopyFileAtomic) replace a file whole: the new content is written into
// an unnamed file beside the target that the system removes should the
// program die before it is complete; only then does it get a name and
// take the target's place by a rename. A failure never leaves a truncated
// file behind; a temporary named but not yet renamed when the program
// died is removed by the next write of the same target.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tav {

class FileReader {
public:
    // Opens the file at path. Throws FileError when it cannot be opened or
    // is not a regular file (opening never waits, also for a FIFO).
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    const std::string& path() const { return path_; }
    // The size of the file when it was opened.
    uint64_t size() const { return size_; }
    // Up to n bytes from offset: fewer where the file ends, none past it.
    // Throws FileError when the read fails.
    std::vector<uint8_t> readAt(uint64_t offset, size_t n) const;
    // The whole file. Throws LimitError, before anything is read, when it
    // is larger than maxBytes (the message gives both sizes), and when it
    // grows past maxBytes while it is read; FileError when the read fails.
    std::vector<uint8_t> readAll(uint64_t maxBytes) const;

private:
    // Throws LimitError when the file is larger than maxBytes (the message
    // gives both sizes).
    void checkSize(uint64_t maxBytes) const;

    std::string path_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

// FileReader(path).readAll(maxBytes).
std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes = UINT64_MAX);

// Replaces the file at path by bytes, flushed to the disk, as described
// above. A symbolic link is followed: the file it leads to is replaced and
// the link stays. A file replaced keeps its permission bits; a file the
// user may not write (by its permissions, or without any write
// permission at all) is refused with the reason, and so is a target that
// is no regular file (a device, a FIFO, a socket or a folder), which stays
// as it is. A new file gets the usual permissions. Throws FileError on failure, the target then untouched.
void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);
// The same with a copy of the regular file source, read a piece at a time
// (a library may be larger than memory allows). Throws FileError when the
// source cannot be read and on every failure of WriteFileAtomic.
void CopyFileAtomic(const std::string& source, const std::string& target);

} // namespace tav
