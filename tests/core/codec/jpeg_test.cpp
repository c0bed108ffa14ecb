/*
 * Checks the JPEG decoder and the resource loader against files from the test data. The decoder is
 * run on baseline, progressive, CMYK and grey 16 x 16 pictures, each split into four coloured
 * quadrants. Damaged, cut or oversized inputs must throw ImageFormatError. The loader must find a
 * picture by name inside one folder and throw FileError otherwise.
 */
#include "core/codec/jpeg.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tav {
namespace {

// Each of R, G and B may differ by at most tolerance, inclusive. For example, 231 against 255
// differs by 24 and passes at tolerance 24.
bool Near(TColor a, TColor b, int tolerance) {
    return std::abs(ColorR(a) - ColorR(b)) <= tolerance && std::abs(ColorG(a) - ColorG(b)) <= tolerance &&
           std::abs(ColorB(a) - ColorB(b)) <= tolerance;
}

TEST(DecodeJpeg, DecodesColorGreyProgressiveAndCmykFiles) {
    const TColor red = MakeColor(255, 0, 0), lime = MakeColor(0, 255, 0), blue = MakeColor(0, 0, 255),
                 white = MakeColor(255, 255, 255);
    // For index q, q % 2 picks the column and q / 2 picks the row. So q = 2 is sampled at (4, 12)
    // and must be blue.
    const TColor quadrants[4] = {red, lime, blue, white};
    for (const char* name : {"quadrants_baseline", "quadrants_progressive", "quadrants_cmyk"}) {
        const Bitmap b = DecodeJpeg(ReadFileBytes(test::TestDataPath(std::string("jpeg/") + name + ".jpg")));
        ASSERT_EQ(b.width, 16) << name;
        ASSERT_EQ(b.height, 16) << name;
        EXPECT_EQ(b.format, PixelFormat::pf24bit);
        // Quadrant centres, away from the compression's edge ringing.
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(Near(b.pixel((q % 2) * 8 + 4, (q / 2) * 8 + 4), quadrants[q], 24)) << name << " " << q;
    }
    const Bitmap g = DecodeJpeg(ReadFileBytes(test::TestDataPath("jpeg/quadrants_gray.jpg")));
    const TColor p = g.pixel(12, 12); // white quadrant
    EXPECT_EQ(ColorR(p), ColorG(p));
    EXPECT_EQ(ColorG(p), ColorB(p));
    // The greys are equal, and 230 leaves room for compression loss in the white quadrant.
    EXPECT_GT(ColorR(p), 230);
}

TEST(DecodeJpeg, DamagedFilesThrowAndNeverEndTheProcess) {
    const std::vector<uint8_t> good = ReadFileBytes(test::TestDataPath("jpeg/quadrants_baseline.jpg"));
    // A 20-byte prefix stops inside the headers, while three quarters of the file stops partway
    // through the scan data.
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not a JPEG", {'B', 'M', 0, 0, 0}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the scan", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() * 3 / 4))},
    };
    // Cut in the scan and closed with the end marker, as some writers leave
    // a file they could not finish: the scan's data end at a marker.
    std::vector<uint8_t> closed(good.begin(), good.begin() + long(good.size() * 3 / 4));
    closed.insert(closed.end(), {0xFF, 0xD9});
    cases.push_back({"scan ended by the end marker", closed});
    std::vector<uint8_t> huge = good;
    // The frame header (SOF0: FF C0 len(2) precision(1) height(2) width(2)).
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF; // 65535 x 65535
            break;
        }
    cases.push_back({"65535 x 65535 frame", huge});
    // EXPECT_THROW also fails when some other exception type escapes, so every case must end in
    // ImageFormatError in particular.
    for (const auto& [what, bytes] : cases) EXPECT_THROW(DecodeJpeg(bytes), ImageFormatError) << what;
}

TEST(LoadJpegResource, ReadsNamedPicturesOfTheResourceFolder) {
    test::TempDir dir;
    const std::string resources = dir.file("resources");
    std::filesystem::create_directories(resources);
    std::filesystem::copy_file(test::TestDataPath("jpeg/quadrants_baseline.jpg"), dir.file("resources/HOME_BK.jpg"));
    EXPECT_EQ(LoadJpegResource(resources, "HOME_BK").width, 16);
    // A name with no matching file in the folder throws FileError.
    EXPECT_THROW(LoadJpegResource(resources, "FLASH_IMAGE"), FileError);
    // This name reaches the same file through the parent folder and must still be refused, so
    // names that leave the folder are not loaded.
    EXPECT_THROW(LoadJpegResource(resources, "../resources/HOME_BK"), FileError);
}

} // namespace
} // namespace tav
