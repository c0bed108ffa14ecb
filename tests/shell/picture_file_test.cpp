// Picture files for the imports: every format read by its content first,
// the core's PCX and Photoshop readers among Qt's, sizes refused before
// decoding, transparency on white.
#include "shell_test.h"

#include "core/base/byte_buffer.h"
#include "editor/display_text.h"
#include "shell/picture_file.h"
#include "support/fuzz_replay.h"
#include "support/log_capture.h"
#include "support/clipboard_fuzz_entry.h"
#include "support/picture_fuzz_entry.h"

#include <QBuffer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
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


// A GIF of w x h on a table of 256 colours, its pixels written as 9-bit LZW
// codes with a clear code before every hundred, as simple encoders write.
Bytes MakeGif(int w, int h, const std::vector<uint8_t>& pixels) {
    Bytes f = {'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0xF7, 0, 0};
    for (int i = 0; i < 256; ++i) f.insert(f.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    f.insert(f.end(), {',', 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0, 8});
    Bytes data;
    uint32_t acc = 0;
    int bits = 0;
    auto put = [&](unsigned code) {
        acc |= code << bits;
        for (bits += 9; bits >= 8; bits -= 8, acc >>= 8) data.push_back(uint8_t(acc));
    };
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 100 == 0) put(256);
        put(pixels[i]);
    }
    put(257);
    if (bits > 0) data.push_back(uint8_t(acc));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        f.push_back(uint8_t(n));
        f.insert(f.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
    }
    f.insert(f.end(), {0, ';'});
    return f;
}

Bytes Saved(const QImage& img, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buffer, format)) << format;
    return Bytes(data.begin(), data.end());
}

// A picture of many colours, so that every format stores it at length.
QImage Busy(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) & 0xFF));
    return img;
}

QImage FromBytes(const Bytes& b, const char* extension, QString* why = nullptr) {
    return LoadPictureData(QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())), extension, why);
}

TEST_F(PictureFile, ADamagedPictureIsNeverTakenInPart) {
    std::vector<uint8_t> indices(64 * 48);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 13);
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 48, 0, 24, 0};
    for (int i = 0; i < 64 * 48; ++i) tga.insert(tga.end(), {uint8_t(i), uint8_t(i >> 4), uint8_t(i >> 8)});
    // A BMP of 8 bits, run-length coded (read by Qt): 4 x 2, a table of
    // three colours, a run of four, the end of the row, a literal run of
    // four, the end of the picture.
    Bytes rle = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0};
    rle.resize(46, 0);
    rle.insert(rle.end(), {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0});
    rle.insert(rle.end(), {4, 1, 0, 0, 0, 4, 0, 1, 2, 0, 0, 1});
    struct Case {
        const char* what;
        Bytes whole;
        const char* extension;
    };
    const Case cases[] = {
        {"run-length coded BMP", rle, "bmp"},
        {"JPEG", Saved(Busy(64, 48), "JPEG"), "jpg"},
        {"24-bit BMP", Saved(Busy(64, 48), "BMP"), "bmp"},
        {"8-bit BMP", Saved(Busy(64, 48).convertToFormat(QImage::Format_Indexed8), "BMP"), "bmp"},
        {"GIF", MakeGif(64, 48, indices), "gif"},
        {"PNG", Saved(Busy(64, 48), "PNG"), "png"},
        {"TGA", tga, "tga"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(FromBytes(c.whole, c.extension).isNull()) << c.what;
        for (const int percent : {60, 90}) {
            QString why;
            const Bytes cut(c.whole.begin(), c.whole.begin() + std::ptrdiff_t(c.whole.size() * size_t(percent) / 100));
            EXPECT_TRUE(FromBytes(cut, c.extension, &why).isNull()) << c.what << " cut to " << percent << "%";
            EXPECT_FALSE(why.isEmpty()) << c.what;
        }
    }
    EXPECT_TRUE(test::Ui().shown.empty());
    // The whole GIF gives its colours.
    const QImage gif = FromBytes(MakeGif(64, 48, indices), "gif");
    EXPECT_EQ(gif.pixel(5, 0) & 0xFFFFFF, qRgb(65, 190, 65 * 7 & 0xFF) & 0xFFFFFF);
}

TEST_F(PictureFile, TgaWithoutTheFooterIsReadByItsName) {
    // Uncompressed true colour, 2 x 1, as most programs write it: no footer.
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 255, 0, 0, 0, 255, 0};
    const QImage img = Load(Write("plain.tga", tga));
    ASSERT_EQ(img.size(), QSize(2, 1));
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
    // Run-length coded grey, rows top-down.
    const Bytes grey = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 8, 0x20, 0x82, 0x40};
    EXPECT_EQ(Load(Write("grey.TGA", grey)).pixel(2, 0), qRgb(0x40, 0x40, 0x40));
    // Under a name that says nothing, a file without a mark is no picture.
    EXPECT_TRUE(Load(Write("plain.dat", tga)).isNull());
}

TEST_F(PictureFile, EveryFormatRefusesASizeBeyondTheLimitsFromItsHeaderWithOneMessage) {
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x20, 0x4E, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    bmp.resize(54 + 64, 0);
    Bytes psb = {'8', 'B', 'P', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0x9C, 0x40, 0, 8, 0, 3};
    psb.resize(64, 0);
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x4E, 1, 0, 24, 0, 1, 2, 3};
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0x4E, 0x20, 1, 1, 0x11, 0, 0xFF, 0xD9};
    Bytes pcx(128 + 16, 0);
    pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 1, pcx[65] = 1;
    PutU16LE(&pcx[8], 19999);
    PutU16LE(&pcx[66], 2500);
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x20, 0x4E, 1, 0, 0, 0, 0, ';'};
    struct Case {
        const char* what;
        Bytes file;
        const char* extension;
    };
    const Case cases[] = {
        {"BMP", bmp, "bmp"},
        {"PSB", psb, "psb"},
        {"TGA", tga, "tga"},
        {"JPEG", jpeg, "jpg"},
        {"PGM", text("P5\n20000 1\n255\n"), "pgm"},
        {"XPM", text("/* XPM */\nstatic char* x[] = {\n\"20000 1 1 1\",\n\"a c #ff0000\",\n"), "xpm"},
        {"PCX", pcx, "pcx"},
        {"GIF", gif, "gif"},
        {"JPEG of no width", {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 0, 1, 1, 0x11, 0, 0xFF, 0xD9}, "jpg"},
    };
    for (const Case& c : cases) {
        test::Ui().reset();
        EXPECT_TRUE(FromBytes(c.file, c.extension).isNull()) << c.what;
        ASSERT_EQ(test::Ui().shown.size(), 1u) << c.what;
        EXPECT_EQ(test::Ui().last().text, "图形的宽度和高度必须在 1 到 16384 之间!") << c.what;
    }
}

TEST_F(PictureFile, APhotoshopFileThatIsRefusedLeavesItsReasonInTheLog) {
    Bytes zip = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 3};
    zip.insert(zip.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 3});
    test::LogCapture log("tavrin.import");
    const std::string file = Write("zip.psd", zip);
    EXPECT_TRUE(Load(file).isNull());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(U("不支持的压缩方式"))) << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[0].contains(QString::fromStdString(file)));
    EXPECT_FALSE(log.lines[0].contains("no picture reader understands"));
    // The designer gets the same reason, with the file's name.
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text.substr(0, test::Ui().last().text.find('\n')), "无法读取图片文件 zip.psd!");
    EXPECT_NE(test::Ui().last().text.find("不支持的压缩方式"), std::string::npos) << test::Ui().last().text;
}

// A failure of one of Qt's readers names the format in the log, also when
// the format was found by the content.
TEST_F(PictureFile, AReaderThatFailsIsNamedInTheLog) {
    const std::string ppm = "P6\n4 4\n255\n\x01\x02\x03\x04\x05";
    test::LogCapture log("tavrin.import");
    EXPECT_TRUE(Load(Write("short.dat", Bytes(ppm.begin(), ppm.end()))).isNull());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains("the ppm reader failed")) << log.lines[0].toStdString();
}

// A PNG of side x side written row by row with libpng (one row in memory),
// every row alike.
QByteArray LargePng(int side, int type, int depth, const std::vector<uint8_t>& row) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(d), qsizetype(n));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), depth, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST_F(PictureFile, TheLargestPictureOfSixteenBitChannelsIsTakenIn) {
    // 16384 x 16384 RGBA of 16 bits a channel: two gigabytes in its own
    // form, one as the colour mapping takes it. Half-clear blue on white.
    constexpr int kSide = 16384;
    std::vector<uint8_t> row(size_t(kSide) * 8);
    for (int x = 0; x < kSide; ++x) {
        uint8_t* p = &row[size_t(x) * 8];
        p[4] = p[5] = 0xFF;       // blue
        p[6] = 0x80, p[7] = 0x00; // alpha
    }
    const QImage img = LoadPictureData(LargePng(kSide, PNG_COLOR_TYPE_RGB_ALPHA, 16, row), "png");
    ASSERT_EQ(img.size(), QSize(kSide, kSide));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(kSide - 1, kSide - 1), qRgb(127, 127, 255));
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(PictureFile, ALargePictureShowsItsProgressWhileItIsRead) {
    // A few kilobytes of 1-bit PNG for 4096 x 4096 pixels: read as indices.
    const QByteArray large = LargePng(4096, PNG_COLOR_TYPE_GRAY, 1, std::vector<uint8_t>(512, 0xA5));
    const QImage img = LoadPictureData(large, "png");
    ASSERT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
    const auto& shown = test::Ui().progress;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front().done, 0);
    EXPECT_EQ(shown.back().done, shown.back().total);
    EXPECT_EQ(shown.back().caption, "正在读取图片...");
    EXPECT_EQ(test::Ui().progressEnds, 1);
    // A small picture is read without.
    test::Ui().reset();
    EXPECT_FALSE(LoadPictureData(LargePng(64, PNG_COLOR_TYPE_GRAY, 1, std::vector<uint8_t>(8, 0xA5)), "png").isNull());
    EXPECT_TRUE(test::Ui().progress.empty());
}

TEST_F(PictureFile, OnlyRegularFilesAreReadAndOthersAreRefusedAtOnce) {
    // A FIFO whose writer offers a whole picture: the import refuses it
    // without waiting for the writer. The test then opens the FIFO itself
    // so the writer never waits for ever, whatever the import did.
    const std::string fifo = dir.file("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Sample().save(&buffer, "PNG"));
    std::thread writer([&] {
        // Should the import have given up its end already, the write fails
        // rather than stopping the tests.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        [[maybe_unused]] const ssize_t written = ::write(fd, png.constData(), size_t(png.size()));
        ::close(fd);
    });
    test::LogCapture log("tavrin.import");
    const QImage fromFifo = Load(fifo);
    const int partner = ::open(fifo.c_str(), O_RDWR);
    writer.join();
    ::close(partner);
    ASSERT_TRUE(fromFifo.isNull());
    // A device that never ends, a folder: refused as well, before a byte is
    // read.
    const std::string zero = dir.file("zero.png"), folder = dir.file("folder.png");
    std::filesystem::create_symlink("/dev/zero", zero);
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(Load(zero).isNull());
    EXPECT_TRUE(Load(folder).isNull());
    // Each refusal is one line of the log, with the file's path and why.
    ASSERT_EQ(log.lines.size(), 3);
    const std::string paths[] = {fifo, zero, folder};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(log.lines[i].contains(QString::fromStdString(paths[i]))) << log.lines[i].toStdString();
        EXPECT_TRUE(log.lines[i].contains(U("不是普通文件"))) << log.lines[i].toStdString();
    }
    // And one message each, with the file's name.
    ASSERT_EQ(test::Ui().shown.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(test::Ui().shown[size_t(i)].text.find(std::filesystem::path(paths[i]).filename().string()), std::string::npos);
}

TEST_F(PictureFile, TheLoadersFuzzSeedsAndTheirVariantsAreSurvived) {
    test::ReplayFuzzSeeds("picture", fuzz::LoadPictureEntry);
    test::ReplayFuzzSeeds("picture_toolkit", fuzz::LoadPictureEntry);
}

TEST_F(PictureFile, ClipboardPicturesOfOtherProgramsAndTheirVariantsAreSurvived) {
    test::ReplayFuzzSeeds("clipboard", fuzz::ClipboardPictureEntry);
}

// This program's clipboard format offered by another program with a
// picture wider than a pattern may be: refused with the size message, as
// any other picture, not pasted.
TEST_F(PictureFile, AClipboardPictureOfThisProgramsFormatBeyondTheLimitsIsRefused) {
    Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x20, 0x4E, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    bmp.resize(54, 0);
    bmp.resize(54 + 60000, 0x7F);
    auto* mime = new QMimeData;
    mime->setData("application/x-tavrin-picture", QByteArray(reinterpret_cast<const char*>(bmp.data()), qsizetype(bmp.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
    const PictureResult r = PictureOf(TakeClipboard());
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.picture.empty());
    QGuiApplication::clipboard()->clear();
}

TEST_F(PictureFile, TheDialogFilterOffersEveryFormat) {
    const QString filter = PictureFileFilter();
    for (const char* p : {"*.bmp", "*.jpg", "*.png", "*.gif", "*.tif", "*.tga", "*.webp", "*.pcx", "*.psd", "*.psb"})
        EXPECT_TRUE(filter.section(";;", 0, 0).contains(p)) << p;
    EXPECT_TRUE(filter.endsWith(U("所有文件 (*)")));
}

} // namespace
} // namespace tav
