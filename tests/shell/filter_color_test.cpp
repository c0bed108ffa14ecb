// The colour-mapping dialog "颜色处理", driven with the mouse as a user does.
#include "shell_test.h"

#include "support/gui_input.h"

#include "core/paint/color_labels.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/edit_graph_palette.h"
#include "editor/pixel_view.h"
#include "shell/filter_color.h"
#include "support/editor_widgets.h"
#include "support/screenshots.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace tav {
namespace {

// Fills the picture in reading order, pixel i taking colours[i mod count]: Picture(3, 2, six
// colours) lays them out as two rows of three, a single colour fills every pixel, and
// Picture(2048, 2048, {red, blue}) alternates the two along each row.
QImage Picture(int w, int h, const std::vector<QRgb>& colours) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int i = 0; i < w * h; ++i) img.setPixel(i % w, i / w, colours[size_t(i) % colours.size()]);
    return img;
}

// A picture of smooth light and shade in many colours, like a photo.
QImage ManyColors(int w, int h) {
    // Each channel moves linearly across the picture, so nearly every pixel differs: (0,0) is
    // (40,30,255), and red and green rise toward the far corner while blue falls.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 + x * 200 / w, 30 + y * 210 / h, 255 - (x + y) * 200 / (w + h)));
    return img;
}

// These helpers find child widgets by their object names and click at the centre of a cell or a
// row, so the tests reach the dialog through the same mouse path a user takes.
class FilterColorDialog : public test::ShellTest {
protected:
    // The dialog's components, by their names in the window layout.
    static QListWidget* List(const TfrmFilterColor* d) { return test::Widget<QListWidget>(d, "ListBox1"); }
    static PaletteStrip* Strip(const TfrmFilterColor* d) { return test::Widget<PaletteStrip>(d, "mbColorPalette1"); }
    static PixelView* View(const TfrmFilterColor* d) { return test::Widget<PixelView>(d, "ImageEnView1"); }
    static QLabel* Text(const TfrmFilterColor* d, const char* name) { return test::Widget<QLabel>(d, name); }
    static QPushButton* Button(const TfrmFilterColor* d, const char* name) {
        return test::Widget<QPushButton>(d, name);
    }
    static void ClickCell(TfrmFilterColor* d, int cell) {
        PaletteStrip* strip = Strip(d);
        test::ClickAt(strip, strip->cellRect(cell).center());
    }
    // Item rectangles are given in viewport coordinates, so the click goes to the viewport and not
    // to the list itself; twice sends a double click instead.
    static void ClickItem(TfrmFilterColor* d, int row, bool twice = false) {
        QListWidget* list = List(d);
        const QPoint p = list->visualItemRect(list->item(row)).center();
        if (twice)
            test::DoubleClickAt(list->viewport(), p);
        else
            test::ClickAt(list->viewport(), p);
    }
};

// The six pixels hold four distinct colours, so the list has four entries and Label5 shows 4;
// before any choice both colour labels show the first entry, red.
TEST_F(FilterColorDialog, ConfirmedChoicesBecomeTheColorNumbers) {
    // Rows: red 7F7F7F red / 123456 7F7F7F 00FE01
    const QImage img = Picture(3, 2, {qRgb(255, 0, 0), qRgb(0x7F, 0x7F, 0x7F), qRgb(255, 0, 0),
                                      qRgb(0x12, 0x34, 0x56), qRgb(0x7F, 0x7F, 0x7F), qRgb(0, 0xFE, 1)});
    // The strip's cell position is mapped through its display order to a palette number, and that
    // number is what the result's pixels must carry.
    const int cell = 40; // a cell past the special colours
    const int chosen = PaletteIndexOf(PaletteStripOrder()[cell]);
    Bitmap result;
    // The handler runs once the dialog is shown modally inside ShowFilterColor, so these checks
    // happen while its exec is still blocking.
    test::OnNextModalOf<TfrmFilterColor>([&](TfrmFilterColor* d) {
        EXPECT_EQ(d->windowTitle(), U("颜色处理"));
        EXPECT_EQ(List(d)->count(), 4);
        EXPECT_EQ(Text(d, "Label5")->text(), "4");
        EXPECT_EQ(Text(d, "lbRGB1")->text(), "RGB(255,0,0)");
        EXPECT_EQ(Text(d, "lbRGB2")->text(), "RGB(255,0,0)");
        EXPECT_TRUE(Button(d, "btOk")->isEnabled());
        EXPECT_FALSE(Button(d, "BitBtn3")->isVisible());
        // The first entry (red) takes the cell's colour.
        ClickCell(d, cell);
        EXPECT_EQ(Text(d, "lbRGB2")->text(), QString("RGB(%1,%2,%3)")
                                         .arg(ColorR(PaletteColors[size_t(chosen)]))
                                         .arg(ColorG(PaletteColors[size_t(chosen)]))
                                         .arg(ColorB(PaletteColors[size_t(chosen)])));
        // The third (123456) hides its target: the window colour shows.
        ClickItem(d, 2, true);
        EXPECT_FALSE(d->Entries()[2].mapped);
        EXPECT_EQ(Text(d, "lbRGB1")->text(), "RGB(18,52,86)");
        const QColor window = d->palette().color(QPalette::Base);
        EXPECT_EQ(Text(d, "lbRGB2")->text(),
                  QString("RGB(%1,%2,%3)").arg(window.red()).arg(window.green()).arg(window.blue()));
        test::Click(Button(d, "btOk"));
    });
    // Here the second argument is false; the test below passes true and checks the numbers each
    // colour is proposed.
    ASSERT_TRUE(ShowFilterColor(img, false, result));
    ASSERT_EQ(result.format, PixelFormat::pf8bit);
    EXPECT_EQ(result.colorTable, PaletteColors);
    // Silver for 7F7F7F, black for 123456 (hidden, still applied), lime.
    const std::vector<uint8_t> want = {uint8_t(chosen), 7, uint8_t(chosen), 0, 7, 250};
    EXPECT_EQ(result.pixels, want);
}

// No handler is queued before the null picture, so that call must return false without showing a
// modal dialog; the cancelled one must also leave result's pixels empty.
TEST_F(FilterColorDialog, CancelAndNoPictureGiveFalse) {
    Bitmap result;
    EXPECT_FALSE(ShowFilterColor(QImage(), false, result));
    test::OnNextModalOf<TfrmFilterColor>([](TfrmFilterColor* d) { test::Click(Button(d, "btCancel")); });
    EXPECT_FALSE(ShowFilterColor(Picture(2, 2, {qRgb(1, 2, 3)}), false, result));
    EXPECT_TRUE(result.pixels.empty());
}

// With no change made before OK, the result's pixels must equal the target numbers the two entries
// were proposed.
TEST_F(FilterColorDialog, TheWholePaletteProposesEachColorsOwnNumber) {
    test::OnNextModalOf<TfrmFilterColor>([](TfrmFilterColor* d) {
        ASSERT_EQ(d->Entries().size(), 2u);
        EXPECT_EQ(d->Entries()[0].targetNumber, 10);  // DF0000
        EXPECT_EQ(d->Entries()[1].targetNumber, 248); // 7F7F7F
        test::Click(Button(d, "btOk"));
    });
    Bitmap result;
    ASSERT_TRUE(ShowFilterColor(Picture(2, 1, {qRgb(0xDF, 0, 0), qRgb(0x7F, 0x7F, 0x7F)}), true, result));
    EXPECT_EQ(result.pixels, (std::vector<uint8_t>{10, 248}));
}

// The dialog is shown without exec, so no modal handler is needed; the 256 cells are 48 pixels
// wide each, and one press of an arrow scrolls by exactly one cell.
TEST_F(FilterColorDialog, ThePaletteStripScrollsThroughAll256Cells) {
    TfrmFilterColor d;
    d.SetBitmap(Picture(1, 1, {qRgb(0, 0, 0)}));
    d.show();
    EXPECT_EQ(Strip(&d)->count(), 256);
    EXPECT_EQ(Strip(&d)->width(), 256 * 48);
    auto* area = d.findChild<QScrollArea*>("Panel2");
    ASSERT_NE(area, nullptr);
    test::Click(d.findChild<QToolButton*>("psColorPalRight"));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 48);
    test::Click(d.findChild<QToolButton*>("psColorPalLeft"));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
}

TEST_F(FilterColorDialog, EightBitAndGreyPicturesKeepTheirColors) {
    QImage indexed(3, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0x12, 0x34, 0x56), qRgb(0xAB, 0xCD, 0xEF)});
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 0, 0);
    // Writing the scan line directly stores index 200 even though the table has only two entries;
    // such a pixel must convert to 0.
    indexed.scanLine(0)[2] = 200; // past the table
    Bitmap b = PictureTo8Bit(indexed);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(0x12, 0x34, 0x56));
    EXPECT_EQ(b.pixel(2, 0), 0u);
    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.scanLine(0)[0] = 0x7F;
    grey.scanLine(0)[1] = 0x80;
    b = PictureTo8Bit(grey);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(0x7F, 0x7F, 0x7F));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(0x80, 0x80, 0x80));
    // 16-bit greys come to the levels Qt's own conversion gives.
    QImage grey16(256, 256, QImage::Format_Grayscale16);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) reinterpret_cast<quint16*>(grey16.scanLine(y))[x] = quint16(256 * y + x);
    const QImage qtGrey8 = grey16.convertToFormat(QImage::Format_Grayscale8);
    b = PictureTo8Bit(grey16);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(b.row(y)[x], qtGrey8.constScanLine(y)[x]) << x << "," << y;
}

TEST_F(FilterColorDialog, TheViewShowsAPictureWithoutACopyOfItsOwn) {
    // RGB32: over the caller's pixels.
    const QImage rgb = ManyColors(40, 30);
    TfrmFilterColor d;
    d.SetBitmap(rgb);
    const PatternDocument* shown = View(&d)->document();
    ASSERT_EQ(shown->LayerCount(), 1);
    // The layer's raster points at rgb's own bits, so rgb must stay alive as long as d does; it is
    // declared before d.
    EXPECT_EQ(shown->Layer(0).picture.raster().bits, reinterpret_cast<const uint32_t*>(rgb.constBits()));
    EXPECT_EQ(shown->Pixel(39, 29), rgb.pixel(39, 29));
    // Indices: from the reduced picture, which holds their colours exactly.
    QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
    TfrmFilterColor d8;
    d8.SetBitmap(indexed);
    // For an indexed picture the view draws the dialog's own 8-bit picture as its background.
    EXPECT_EQ(View(&d8)->document()->BackgroundBitmap(), &d8.Picture8());
    EXPECT_EQ(View(&d8)->document()->Pixel(17, 3), indexed.pixel(17, 3));
    // Confirmed, the view lets go of the picture mapped in its place.
    test::OnNextModalOf<TfrmFilterColor>([](TfrmFilterColor* dlg) { test::Click(Button(dlg, "btOk")); });
    d8.exec();
    // After OK the view holds no background, while Result still gives a 40-pixel width and the
    // full palette table.
    EXPECT_EQ(View(&d8)->document()->BackgroundBitmap(), nullptr);
    EXPECT_EQ(d8.Result().width, 40);
    EXPECT_EQ(d8.Result().colorTable, PaletteColors);
}

TEST_F(FilterColorDialog, ALargePictureShowsTheProgressOfItsAnalysis) {
    TfrmFilterColor d;
    // Only the 2048x2048 picture reports progress: three steps, the last with done equal to total,
    // and one end; the 64x64 one after the reset reports none.
    d.SetBitmap(Picture(2048, 2048, {qRgb(255, 0, 0), qRgb(0, 0, 255)}));
    const auto& shown = test::Ui().progress;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.front().caption, "正在分析颜色...");
    EXPECT_EQ(shown.back().done, shown.back().total);
    EXPECT_EQ(test::Ui().progressEnds, 1);
    EXPECT_EQ(List(&d)->count(), 2);
    test::Ui().reset();
    TfrmFilterColor small;
    small.SetBitmap(Picture(64, 64, {qRgb(255, 0, 0)}));
    EXPECT_TRUE(test::Ui().progress.empty());
}

TEST_F(FilterColorDialog, ScreenshotOfAManyColoredPicture) {
    TfrmFilterColor d;
    d.SetBitmap(ManyColors(320, 240));
    d.show();
    // Settle lets layout and painting finish before the grab, so the shot shows the selected row
    // and the picture.
    List(&d)->setCurrentRow(3);
    Settle();
    const QImage shot = d.grab().toImage();
    EXPECT_GT(List(&d)->count(), 20);
    EXPECT_GT(test::DistinctColors(shot), 200);
    test::Keep(shot, "color-mapping.png");
}

} // namespace
} // namespace tav
