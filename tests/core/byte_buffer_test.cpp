#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ByteBuffer, WritesAndReadsLittleEndianAtPosition) {
    ByteBuffer b;
    b.writeU16(0x1234);
    b.writeU32(0xA1B2C3D4);
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1}));
    b.seek(0);
    EXPECT_EQ(b.readU16(), 0x1234);
    EXPECT_EQ(b.readU32(), 0xA1B2C3D4u);
    // Writing at an earlier position overwrites and keeps the size.
    b.seek(1);
    b.writeU8(0xFF);
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(b.bytes()[1], 0xFF);
}

TEST(ByteBuffer, ReadingPastTheEndThrowsAndKeepsPosition) {
    ByteBuffer b(std::vector<uint8_t>{1, 2, 3});
    b.seek(1);
    EXPECT_THROW(b.readU32(), StreamReadError);
    EXPECT_EQ(b.position(), 1u);
    EXPECT_EQ(b.readU16(), 0x0302);
}

TEST(WriteFileAtomic, ReplacesTheFileWholeAndLeavesNoTemporary) {
    test::TempDir dir;
    const std::string path = dir.file("out.bin");
    WriteFileAtomic(path, std::vector<uint8_t>{1, 2, 3});
    WriteFileAtomic(path, std::vector<uint8_t>{9});
    EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>{9});
    EXPECT_THROW(WriteFileAtomic(dir.file("missing/x.bin"), std::vector<uint8_t>{1}), FileError);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
}

} // namespace
} // namespace tav
