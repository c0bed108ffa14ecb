// Picture files for the imports: every format read by its content first,
// the core's PCX and Photoshop readers among Qt's, sizes refused before
// decoding, transparency on white.
#include "shell_test.h"

#include "core/base/byte_buffer.h"
#include "shell/picture_file.h"

#include <fstream>
#include <zlib.h>

namespace tav {
namespace {

using Bytes = std::vector<uint8_t>;

const QRgb kColors[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 255),
                         qRgb(0x12, 0x34, 0x56), qRgb(0, 0, 0)};

QImage Sample() {
    QImage img(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i) img.setPixel(i % 3, i / 3, kColors[i]);
    return img;
}

class PictureFile : public test::ShellTest {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string p = dir.file(name);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    QImage Load(const std::string& p) { return LoadPictureFile(QString::fromStdString(p)); }
    static void ExpectSample(const QImage& img, const std::string& what) {
        ASSERT_FALSE(img.isNull()) << what;
        ASSERT_EQ(img.size(), QSize(3, 2)) << what;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(img.pixel(i % 3, i / 3) & 0xFFFFFF, kColors[i] & 0xFFFFFF) << what << " " << i;
    }
};

TEST_F(PictureFile, LosslessFormatsOfQtReadUnderTheirOwnNamesAndUnderAWrongOne) {
    for (const char* format : {"BMP", "PNG", "PPM", "TIFF", "XPM", "ICO", "WEBP"}) {
        const std::string ext = QString::fromLatin1(format).toLower().toStdString();
        const std::string right = dir.file("pic." + ext), wrong = dir.file(ext + ".jpg");
        const int quality = std::string(format) == "WEBP" ? 100 : -1; // lossless WebP
        ASSERT_TRUE(Sample().save(QString::fromStdString(right), format, quality)) << format;
        ASSERT_TRUE(Sample().save(QString::fromStdString(wrong), format, quality)) << format;
        ExpectSample(Load(right), format);
        ExpectSample(Load(wrong), std::string(format) + " named .jpg");
    }
    // JPEG keeps its size; its colours are only near.
    const std::string jpg = dir.file("pic.png");
    ASSERT_TRUE(Sample().save(QString::fromStdString(jpg), "JPEG"));
    EXPECT_EQ(Load(jpg).size(), QSize(3, 2));
}

TEST_F(PictureFile, GifAndTgaWrittenByHand) {
    // GIF89a, 2 x 1, a global table of red and blue, pixels 0 1 (LZW, code
    // size 2: clear, 0, 1, end).
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255,
                       ',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, ';'};
    QImage img = Load(Write("g.dat", gif));
    ASSERT_EQ(img.size(), QSize(2, 1));
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
    // TGA has no mark at its start: found by its extension. Uncompressed
    // true colour, 2 x 1, rows from the bottom, pixels blue green red, and
    // the footer of TGA 2.0 that Qt's reader asks for.
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (char ch : std::string("TRUEVISION-XFILE.")) tga.push_back(uint8_t(ch));
    tga.push_back(0);
    img = Load(Write("t.tga", tga));
    ASSERT_EQ(img.size(), QSize(2, 1));
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(PictureFile, PcxAndPhotoshopFilesReadThroughTheCore) {
    const std::string pcx = dir.file("seed.jpg");
    std::filesystem::copy_file(test::TestDataPath("fuzz_seeds/pcx/256colours.pcx"), pcx);
    QImage img = Load(pcx);
    ASSERT_EQ(img.size(), QSize(4, 3));
    // Pixel value 1 of the seed's table (i, 3i, 255 - i).
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, qRgb(1, 3, 254) & 0xFFFFFF);
    const std::string psd = dir.file("seed.psd");
    std::filesystem::copy_file(test::TestDataPath("fuzz_seeds/psd/rgb_packbits.psd"), psd);
    img = Load(psd);
    ASSERT_EQ(img.size(), QSize(3, 2));
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, qRgb(1, 4, 8) & 0xFFFFFF);
}

TEST_F(PictureFile, SizesBeyondTheLimitsAreRefusedFromTheHeader) {
    // A PCX header of 20000 x 1 and a PNG header of 1 x 16385, with no
    // pixels behind them: the size alone is refused.
    Bytes pcx(128, 0);
    pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[65] = 1;
    PutU16LE(&pcx[8], 19999);
    PutU16LE(&pcx[66], 20000);
    EXPECT_TRUE(Load(Write("big.pcx", pcx)).isNull());
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "图形的宽度和高度必须在 1 到 16384 之间!");
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                 0, 0, 0, 1, 0, 0, 0x40, 0x01, 8, 2, 0, 0, 0};
    // The header chunk with its CRC, then where the pixels would start.
    for (const size_t at : {size_t(12), size_t(0)}) {
        if (at == 0) png.insert(png.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
        const size_t from = at ? at : png.size() - 4;
        const uLong crc = crc32(0, &png[from], uInt(png.size() - from));
        for (int shift : {24, 16, 8, 0}) png.push_back(uint8_t(crc >> shift));
    }
    EXPECT_TRUE(Load(Write("tall.png", png)).isNull());
    EXPECT_EQ(test::Ui().shown.size(), 2u);
}

TEST_F(PictureFile, HalfTransparentPixelsShowAsOnWhitePaper) {
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 0, 0));
    img.setPixel(1, 0, qRgba(0, 0, 0, 128));
    img.setPixel(2, 0, qRgba(10, 20, 30, 255));
    const std::string p = dir.file("alpha.png");
    ASSERT_TRUE(img.save(QString::fromStdString(p)));
    const QImage out = Load(p);
    EXPECT_FALSE(out.hasAlphaChannel());
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgb(127, 127, 127)); // 255 x 127 / 255
    EXPECT_EQ(out.pixel(2, 0), qRgb(10, 20, 30));
}

TEST_F(PictureFile, TheDialogFilterOffersEveryFormat) {
    const QString filter = PictureFileFilter();
    for (const char* p : {"*.bmp", "*.jpg", "*.png", "*.gif", "*.tif", "*.tga", "*.webp", "*.pcx", "*.psd"})
        EXPECT_TRUE(filter.section(";;", 0, 0).contains(p)) << p;
    EXPECT_TRUE(filter.endsWith(QString::fromUtf8("所有文件 (*)")));
}

} // namespace
} // namespace tav
