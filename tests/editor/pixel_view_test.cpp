#include "editor/pixel_view.h"
#include "view_mouse.h"

#include "editor/bitmap_image.h"

#include <QApplication>
#include <QScrollBar>
#include <memory>

#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::ViewDrag;
using test::ViewMouse;

QImage Checker(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

struct ViewFixture : ::testing::Test {
    PixelView view;
    void SetUp() override {
        view.resize(400, 300);
        view.setImage(Checker(20, 10));
        view.show();
    }
};

TEST_F(ViewFixture, ScreenAndPictureMappingAgreeWithWhatIsPainted) {
    for (double z : {100.0, 800.0, 37.5, 1250.0}) {
        view.setZoom(z);
        const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Every screen pixel shows the picture pixel the mapping names.
        for (int sy = 0; sy < shot.height(); sy += 7) {
            for (int sx = 0; sx < shot.width(); sx += 5) {
                const QPoint p = view.screenToPicture(QPoint(sx, sy));
                if (p.x() < 0 || p.y() < 0 || p.x() >= 20 || p.y() >= 10) {
                    EXPECT_EQ(shot.pixel(sx, sy), qRgb(0x80, 0x80, 0x80)) << z << " " << sx << "," << sy;
                    continue;
                }
                const QRgb expect = view.image().pixel(p);
                const QRgb got = shot.pixel(sx, sy);
                // Grid lines may cover the first screen pixel of a cell.
                if (got != expect) {
                    EXPECT_TRUE(view.zoom() / 100 >= PixelView::kGridMinPixel && view.gridVisible())
                        << z << " " << sx << "," << sy;
                }
            }
        }
    }
}

TEST_F(ViewFixture, ZoomStepsAndFit) {
    view.setZoom(100);
    view.zoomIn();
    EXPECT_DOUBLE_EQ(view.zoom(), 125);
    view.setZoom(300);
    view.zoomOut();
    EXPECT_DOUBLE_EQ(view.zoom(), 275);
    view.fit();
    EXPECT_DOUBLE_EQ(view.zoom(), view.fitZoom());
    EXPECT_DOUBLE_EQ(view.fitZoom(), std::min(view.viewport()->width() / 20.0, view.viewport()->height() / 10.0) * 100);
    view.setZoom(0.01);
    EXPECT_DOUBLE_EQ(view.zoom(), 1);
}

TEST_F(ViewFixture, RectangleLassoAndWandSelections) {
    view.setZoom(1000);
    view.setScrollOffset({0, 0});
    view.setInteraction(PixelView::Interaction::RectSelect);
    int changes = 0;
    QObject::connect(&view, &PixelView::selectionChanged, [&] { ++changes; });
    ViewDrag(view, {{2, 1}, {4, 2}, {6, 3}});
    ASSERT_TRUE(view.hasSelection());
    EXPECT_EQ(view.selection().box.left, 2);
    EXPECT_EQ(view.selection().box.right, 7);
    EXPECT_EQ(view.selection().box.bottom, 4);
    EXPECT_EQ(changes, 1);
    ViewDrag(view, {{3, 2}, {5, 4}, {6, 9}}); // a drag inside moves it, kept in the picture
    EXPECT_EQ(view.selection().box.left, 5);
    EXPECT_EQ(view.selection().box.top, 7);
    EXPECT_EQ(view.selection().box.bottom, 10);
    // The outline moves on the view's timer ("marching ants"): each tick
    // repaints it one step further, without counting as a picture change.
    auto* ants = view.findChild<QTimer*>("ants");
    ASSERT_NE(ants, nullptr);
    EXPECT_TRUE(ants->isActive());
    const uint64_t revision = view.revision();
    const QPointF corner = view.pictureToScreen(QPointF(5, 7));
    const QImage before = view.viewport()->grab().toImage();
    QTimerEvent tick(ants->timerId());
    QApplication::sendEvent(ants, &tick);
    QApplication::sendEvent(ants, &tick);
    const QImage after = view.viewport()->grab().toImage();
    // Along the top edge of the outline the dashes have moved.
    bool moved = false;
    for (int x = int(corner.x()); x < int(corner.x()) + 30; ++x)
        moved = moved || before.pixel(x, int(corner.y())) != after.pixel(x, int(corner.y()));
    EXPECT_TRUE(moved);
    EXPECT_EQ(view.revision(), revision);
    ViewDrag(view, {{0, 0}}); // a click outside removes it
    EXPECT_FALSE(view.hasSelection());
    EXPECT_FALSE(ants->isActive());

    view.setInteraction(PixelView::Interaction::Lasso);
    ViewDrag(view, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    ASSERT_TRUE(view.hasSelection());
    EXPECT_TRUE(view.selection().contains(4, 4));
    EXPECT_FALSE(view.selection().contains(9, 4));

    QImage flat(20, 10, QImage::Format_RGB32);
    flat.fill(qRgb(255, 255, 255));
    for (int x = 5; x < 8; ++x) flat.setPixel(x, 5, qRgb(0, 0, 0));
    view.setImage(flat);
    view.setInteraction(PixelView::Interaction::MagicWand);
    view.setWandMode(WandMode::Connected);
    ViewDrag(view, {{6, 5}});
    ASSERT_TRUE(view.hasSelection());
    EXPECT_EQ(view.selection().box.width(), 3);
    EXPECT_EQ(view.selection().box.height(), 1);
}

TEST_F(ViewFixture, UndoKeepsFiftyPointsAndRedoReturnsEveryStep) {
    QImage& img = view.image();
    img.fill(qRgb(0, 0, 0));
    for (int i = 1; i <= 51; ++i) {
        view.saveUndo();
        view.image().setPixel(0, 0, qRgb(i, 0, 0));
    }
    int undone = 0;
    while (view.undo()) {
        ++undone;
        EXPECT_EQ(qRed(view.image().pixel(0, 0)), 51 - undone);
    }
    EXPECT_EQ(undone, 50);
    int redone = 0;
    while (view.redo()) ++redone;
    EXPECT_EQ(redone, 50);
    EXPECT_EQ(qRed(view.image().pixel(0, 0)), 51);
    // A picture of another size comes back with its size.
    view.saveUndo();
    view.replaceImage(Checker(5, 4));
    EXPECT_TRUE(view.undo());
    EXPECT_EQ(view.image().size(), QSize(20, 10));
}

TEST_F(ViewFixture, LayersMergeAtTheirPlaceAndMoveByDrag) {
    QImage patch(3, 2, QImage::Format_RGB32);
    patch.fill(qRgb(0, 255, 0));
    EXPECT_EQ(view.addLayer(patch, {4, 4}), 1);
    EXPECT_EQ(view.pixel(5, 5), qRgb(0, 255, 0));
    view.setZoom(1000);
    view.setScrollOffset({0, 0});
    view.setInteraction(PixelView::Interaction::MoveLayers);
    ViewDrag(view, {{4, 4}, {6, 5}, {7, 6}});
    EXPECT_EQ(view.layerPos(1), QPoint(7, 6));
    const QImage merged = view.mergedImage();
    EXPECT_EQ(merged.size(), QSize(20, 10));
    EXPECT_EQ(merged.pixel(7, 6), qRgb(0, 255, 0));
    EXPECT_EQ(merged.pixel(9, 7), qRgb(0, 255, 0));
    EXPECT_EQ(merged.pixel(4, 4), Checker(20, 10).pixel(4, 4));
    view.mergeLayers();
    EXPECT_EQ(view.layerCount(), 1);
    EXPECT_EQ(view.image().pixel(8, 7), qRgb(0, 255, 0));
}

TEST_F(ViewFixture, FittedPictureNeedsNoScrollBar) {
    // 45 rows in 300 screen pixels: 45 times the fitting zoom's fraction
    // comes out a hair above 300.
    view.setImage(Checker(20, 45));
    view.fit();
    QApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    EXPECT_EQ(view.viewport()->height(), 300);
    EXPECT_EQ(view.screenToPicture({200, 0}).y(), 0);
    EXPECT_EQ(view.screenToPicture({200, 299}).y(), 44);
}

// A bitmap of each kind, of many colours in blocks.
std::shared_ptr<const Bitmap> BlockBitmap(PixelFormat format) {
    Bitmap b = Bitmap::create(23, 17, format);
    for (size_t i = 0; i < 256; ++i) b.colorTable[i] = MakeColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.setPixel(x, y, b.colorTable[size_t((x / 3 + y * 5) % 256)]);
    return std::make_shared<const Bitmap>(std::move(b));
}

TEST_F(ViewFixture, BitmapShowsAsItsPictureAndIsConvertedOnlyWhenNeeded) {
    for (PixelFormat format : {PixelFormat::pf8bit, PixelFormat::pf24bit}) {
        SCOPED_TRACE(int(format));
        const auto b = BlockBitmap(format);
        const QImage converted = BitmapToImage(*b);
        view.setBitmap(b);
        EXPECT_EQ(view.pictureWidth(), 23);
        EXPECT_EQ(view.pictureHeight(), 17);
        // The same screen as the converted picture, pasted layer included.
        PixelView plain;
        plain.resize(view.size());
        plain.setImage(converted);
        plain.show();
        QImage patch(4, 3, QImage::Format_RGB32);
        patch.fill(qRgb(1, 2, 3));
        for (PixelView* v : {&view, &plain}) v->addLayer(patch, {5, 6});
        for (double z : {100.0, 37.5, 800.0, 1250.0}) {
            for (PixelView* v : {&view, &plain}) v->setZoom(z);
            EXPECT_EQ(view.viewport()->grab().toImage(), plain.viewport()->grab().toImage()) << z;
        }
        EXPECT_EQ(view.pixel(2, 1), converted.pixel(2, 1));
        EXPECT_EQ(view.pixel(22, 16), converted.pixel(22, 16));
        EXPECT_EQ(view.pixel(6, 7), qRgb(1, 2, 3));
        EXPECT_EQ(b.use_count(), 2) << "painted and pointed at without converting";
        // Drawing converts it, exactly, and lets the bitmap go.
        view.setCurrentLayer(0);
        EXPECT_EQ(view.image(), converted);
        EXPECT_EQ(b.use_count(), 1);
        view.raster().at(0, 0) = 0xFF00FF00u;
        view.updatePictureRect({0, 0, 1, 1});
        EXPECT_EQ(view.pixel(0, 0), qRgb(0, 255, 0));
    }
}

TEST_F(ViewFixture, MiddleDragPansWhateverTheInteraction) {
    view.setImage(Checker(400, 300));
    view.setZoom(400);
    view.setScrollOffset({100, 100});
    view.setInteraction(PixelView::Interaction::None);
    const QPoint before = view.scrollOffset();
    ViewDrag(view, {{40, 40}, {35, 38}, {30, 36}}, Qt::MiddleButton);
    EXPECT_GT(view.scrollOffset().x(), before.x());
    EXPECT_GT(view.scrollOffset().y(), before.y());
}

} // namespace
} // namespace tav
