// The editor's pictures on their way out of the program, driven as the
// designer does: printed from the print preview into a PDF file, and the
// preview exported to picture files.
#include "core/codec/compress.h"
#include "editor/picture_output.h"
#include "editor/pixel_view.h"
#include "editor_fixture.h"
#include "support/gui_input.h"
#include "support/scripted_ui.h"
#include "support/editor_widgets.h"

#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace tav {
namespace {

using test::Widget;

QRgb Palette(int n) { return ToQRgb(GetPaletteColor(n)); }

// A 40 x 30 face of twenty palette colours in stripes and checks, so that
// every stitch border is a border of two colours.
struct OutputTest : EditorTest {
    Bitmap Face() override {
        QImage img(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) img.setPixel(x, y, Palette(kColours[(x / 2 + y / 3 + (x + y) % 2) % 20]));
        return ImageToBitmap(img);
    }
    static constexpr int kColours[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};

    void ShowPage(int index) {
        QTabBar* bar = Widget<QTabWidget>(ed, "tsTab")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(Widget<QTabWidget>(ed, "tsTab")->currentIndex(), index);
    }
};

// One image of a PDF file as stored: its dictionary and its stream's bytes.
struct PdfImage {
    QByteArray dictionary;
    QByteArray stream;
};

std::vector<PdfImage> PdfImages(const QByteArray& pdf) {
    std::vector<PdfImage> images;
    for (qsizetype at = pdf.indexOf("/Subtype /Image"); at >= 0; at = pdf.indexOf("/Subtype /Image", at + 1)) {
        const qsizetype open = pdf.lastIndexOf("<<", at), begin = pdf.indexOf("stream\n", at);
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (open < 0 || begin < 0 || end < 0) break;
        images.push_back({pdf.mid(open, begin - open), pdf.mid(begin + 7, end - begin - 7)});
    }
    return images;
}

int DictionaryNumber(const QByteArray& dictionary, const char* key) {
    const QRegularExpression re(QString("/%1 (\\d+)").arg(key));
    return re.match(QString::fromLatin1(dictionary)).captured(1).toInt();
}

// The print preview of the drawing page, printed into a PDF file through
// the preview's print button and the print dialog: the picture is stored
// without loss, pixel for pixel, and drawn without smoothing.
TEST_F(OutputTest, PrintingStoresThePictureLosslesslyWithSharpPixels) {
    ShowPage(0);
    const QString pdf = QString::fromStdString(dir.file("print.pdf"));
    bool printed = false;
    test::OnNextModalOf<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(pdf);
        test::OnNextModalOf<QPrintDialog>([&](QPrintDialog* p) {
            printed = true;
            p->accept();
        });
        for (QAction* a : d->findChildren<QAction*>())
            if (a->text() == "Print") a->trigger();
    });
    ed->Execute(EditCommand::Print);
    ASSERT_TRUE(printed);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::vector<PdfImage> images = PdfImages(bytes);
    ASSERT_EQ(images.size(), 1u);
    const PdfImage& image = images[0];
    EXPECT_FALSE(bytes.contains("/DCTDecode"));
    EXPECT_FALSE(image.dictionary.contains("/Interpolate true"));
    ASSERT_TRUE(image.dictionary.contains("/FlateDecode")) << image.dictionary.toStdString();
    ASSERT_TRUE(image.dictionary.contains("/DeviceRGB")) << image.dictionary.toStdString();
    ASSERT_EQ(DictionaryNumber(image.dictionary, "Width"), 40);
    ASSERT_EQ(DictionaryNumber(image.dictionary, "Height"), 30);
    ASSERT_EQ(DictionaryNumber(image.dictionary, "BitsPerComponent"), 8);
    // The stream inflated: red, green and blue of each pixel, row by row.
    QByteArray block(4, 0);
    const uint32_t size = 40 * 30 * 3;
    for (int i = 0; i < 4; ++i) block[i] = char(size >> (8 * i));
    block += image.stream;
    const std::vector<uint8_t> rgb =
        DecompressBlock(std::span(reinterpret_cast<const uint8_t*>(block.constData()), size_t(block.size())));
    ASSERT_EQ(rgb.size(), size_t(size));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint8_t* p = &rgb[size_t(3 * (y * 40 + x))];
            ASSERT_EQ(qRgb(p[0], p[1], p[2]), At(x, y)) << x << "," << y;
        }
}

// 导出图片 on the preview page: the busy state from the closed dialog to the
// written file (the file is written on the pool meanwhile); formats with a
// colour table get 8 bits per pixel with the palette, every colour exact.
// The print preview comes in the busy state (loading the printing part of
// the program and drawing the first page take a second or more the first
// time), and waits for the designer without it.
TEST_F(OutputTest, ThePrintPreviewComesInTheBusyStateAndWaitsWithoutIt) {
    for (const int page : {0, 1}) {
        SCOPED_TRACE(page);
        ShowPage(page);
        const int before = test::Ui().busyEntries;
        int busyWhileShown = -1;
        test::OnNextModalOf<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
            busyWhileShown = test::Ui().busyDepth;
            d->reject();
        });
        ed->Execute(EditCommand::Print);
        EXPECT_GT(test::Ui().busyEntries, before);
        EXPECT_EQ(busyWhileShown, 0);
        EXPECT_EQ(test::Ui().busyDepth, 0);
    }
}

TEST_F(OutputTest, PreviewExportWritesPalettePicturesInTheBusyState) {
    ShowPage(1);
    const PatternDocument& preview = *Widget<PixelView>(ed, "PreviewIE")->document();
    ASSERT_EQ(preview.Width(), 120);
    // Notes each change of the busy state with whether the file is there.
    struct BusyWatch : test::ScriptedUi {
        std::function<void(bool)> onBusy;
        void SetBusy(bool busy) override {
            ScriptedUi::SetBusy(busy);
            if (onBusy) onBusy(busy);
        }
    } ui;
    SetUiServices(&ui);
    for (const char* name : {"tiles.png", "tiles.tif", "tiles.xpm", "tiles.jpg"}) {
        const QString path = QString::fromStdString(dir.file(name));
        std::vector<std::pair<bool, bool>> busy; // busy, file there
        ui.onBusy = [&](bool b) { busy.push_back({b, QFile::exists(path)}); };
        test::PickFileInNextDialog(path);
        test::Click(Widget<QPushButton>(ed, "AdvGlowButton3"));
        ui.onBusy = nullptr;
        EXPECT_TRUE(ui.shown.empty()) << name;
        EXPECT_EQ(busy, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}})) << name;
        EXPECT_EQ(ui.busyDepth, 0);
        QImageReader reader(path);
        const QImage written = reader.read();
        ASSERT_EQ(written.size(), QSize(120, 90)) << name;
        if (std::string(name) == "tiles.jpg") continue; // a format of its own colours
        EXPECT_EQ(written.format(), QImage::Format_Indexed8) << name;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) ASSERT_EQ(written.pixel(x, y), preview.Pixel(x, y)) << name << x << "," << y;
    }
    SetUiServices(&test::Ui());
}

// A picture with a colour outside the palette keeps its colours in a
// format with a colour table, in 24 bits.
TEST(PictureFiles, OtherColorsAreWrittenAsThemselves) {
    test::TempDir dir;
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(ToQRgb(GetPaletteColor(9)));
    img.setPixel(2, 1, qRgb(1, 2, 3));
    for (const char* name : {"other.png", "other.tif", "other.bmp"}) {
        const QString path = QString::fromStdString(dir.file(name));
        WritePictureFile(ReadRaster(img), path);
        const QImage written(path);
        ASSERT_EQ(written.size(), img.size()) << name;
        EXPECT_NE(written.format(), QImage::Format_Indexed8) << name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(written.pixel(x, y), img.pixel(x, y)) << name << x << "," << y;
    }
}

} // namespace
} // namespace tav
