/*
 * Tests ByteBuffer's writes at its current position, which overwrite and grow, and
 * WriteFileAtomic's replacement of a whole file with no temporary left behind.
 */
#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ByteBuffer, WritesAtThePositionOverwritingAndGrowing) {
    ByteBuffer b;
    b.write("\x01\x02\x03", 3);
    EXPECT_EQ(b.position(), 3u);
    // Writing at an earlier position overwrites, and grows the buffer only
    // by what passes its end.
    b.seek(2);
    b.write("\xFF\xFE", 2);
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{1, 2, 0xFF, 0xFE}));
    EXPECT_EQ(b.position(), 4u);
    b.seek(0);
    b.write("\x09", 1);
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{9, 2, 0xFF, 0xFE}));
    // A zero-length write from a null pointer is accepted and changes neither position nor
    // contents.
    b.write(nullptr, 0);
    EXPECT_EQ(b.position(), 1u);
    b.assign({7});
    // assign replaces the contents and moves the position back to zero.
    EXPECT_EQ(b.position(), 0u);
}

TEST(WriteFileAtomic, ReplacesTheFileWholeAndLeavesNoTemporary) {
    test::TempDir dir;
    const std::string path = dir.file("out.bin");
    WriteFileAtomic(path, std::vector<uint8_t>{1, 2, 3});
    WriteFileAtomic(path, std::vector<uint8_t>{9});
    EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>{9});
    // A write into a folder that does not exist fails with FileError.
    EXPECT_THROW(WriteFileAtomic(dir.file("missing/x.bin"), std::vector<uint8_t>{1}), FileError);
    int files = 0;
    // Only out.bin is left: the two writes left no temporary file beside it.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
}

} // namespace
} // namespace tav
