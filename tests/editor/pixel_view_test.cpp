#include "editor/pixel_view.h"
#include "view_mouse.h"

#include "core/paint/paint_test_util.h"
#include "core/paint/picture_bitmap.h"
#include "editor/bitmap_image.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <memory>

#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::ViewDrag;
using test::ViewMouse;

QRgb CheckerColor(int x, int y) { return (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); }

Picture32 Checker(int w, int h) {
    Picture32 p = Picture32::allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.raster().at(x, y) = CheckerColor(x, y);
    return p;
}

struct ViewFixture : ::testing::Test {
    PatternDocument doc;
    PixelView view;
    void SetUp() override {
        view.resize(400, 300);
        view.setDocument(&doc);
        doc.SetPicture(Checker(20, 10));
        view.show();
    }
    QImage Shot() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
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
                const QRgb expect = CheckerColor(p.x(), p.y());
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
    // The drag sets the document's selection: while it goes on, then once
    // finished.
    struct Count : PatternDocumentObserver {
        int changing = 0, changed = 0;
        void selectionChanged(bool finished) override { ++(finished ? changed : changing); }
    } count;
    count.observe(&doc);
    ViewDrag(view, {{2, 1}, {4, 2}, {6, 3}});
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_EQ(doc.GetSelection().box.left, 2);
    EXPECT_EQ(doc.GetSelection().box.right, 7);
    EXPECT_EQ(doc.GetSelection().box.bottom, 4);
    EXPECT_EQ(count.changing, 2);
    EXPECT_EQ(count.changed, 1);
    ViewDrag(view, {{3, 2}, {5, 4}, {6, 9}}); // a drag inside moves it, kept in the picture
    EXPECT_EQ(doc.GetSelection().box.left, 5);
    EXPECT_EQ(doc.GetSelection().box.top, 7);
    EXPECT_EQ(doc.GetSelection().box.bottom, 10);
    // The outline moves on the view's timer ("marching ants"): each tick
    // repaints it one step further, without counting as a picture change.
    auto* ants = view.findChild<QTimer*>("ants");
    ASSERT_NE(ants, nullptr);
    EXPECT_TRUE(ants->isActive());
    const uint64_t revision = doc.Revision();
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
    EXPECT_EQ(doc.Revision(), revision);
    ViewDrag(view, {{0, 0}}); // a click outside removes it
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_FALSE(ants->isActive());

    view.setInteraction(PixelView::Interaction::Lasso);
    ViewDrag(view, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_TRUE(doc.GetSelection().contains(4, 4));
    EXPECT_FALSE(doc.GetSelection().contains(9, 4));

    Picture32 flat = Picture32::filled(20, 10, qRgb(255, 255, 255));
    for (int x = 5; x < 8; ++x) flat.raster().at(x, 5) = qRgb(0, 0, 0);
    doc.SetPicture(std::move(flat));
    view.setInteraction(PixelView::Interaction::MagicWand);
    view.setWandMode(WandMode::Connected);
    ViewDrag(view, {{6, 5}});
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_EQ(doc.GetSelection().box.width(), 3);
    EXPECT_EQ(doc.GetSelection().box.height(), 1);
}

TEST_F(ViewFixture, LayersShowAtTheirPlaceAndMoveByDrag) {
    // A layer clear in its right half (as merging layers leaves them).
    Picture32 half = Picture32::filled(3, 2, kClearPixel);
    half.raster().at(0, 0) = half.raster().at(0, 1) = qRgb(0, 255, 0);
    EXPECT_EQ(doc.AddLayer({std::move(half), 4, 4}), 1);
    view.setZoom(1000);
    view.setScrollOffset({0, 0});
    const auto shownAt = [&](int x, int y) {
        const QPointF s = view.pictureToScreen(QPointF(x + 0.5, y + 0.5));
        return Shot().pixel(int(s.x()), int(s.y()));
    };
    EXPECT_EQ(shownAt(4, 4), qRgb(0, 255, 0));
    EXPECT_EQ(shownAt(5, 5), CheckerColor(5, 5));
    view.setInteraction(PixelView::Interaction::MoveLayers);
    ViewDrag(view, {{4, 4}, {6, 5}, {7, 6}});
    EXPECT_EQ(doc.Layer(1).x, 7);
    EXPECT_EQ(doc.Layer(1).y, 6);
    EXPECT_EQ(shownAt(7, 7), qRgb(0, 255, 0));
    EXPECT_EQ(shownAt(4, 4), CheckerColor(4, 4));
    EXPECT_EQ(shownAt(8, 7), CheckerColor(8, 7));
    // A press on the background picks no layer and moves nothing.
    ViewDrag(view, {{1, 1}, {3, 3}});
    EXPECT_EQ(doc.Layer(1).x, 7);
}

TEST_F(ViewFixture, FittedPictureNeedsNoScrollBar) {
    // 45 rows in 300 screen pixels: 45 times the fitting zoom's fraction
    // comes out a hair above 300.
    doc.SetPicture(Checker(20, 45));
    view.fit();
    QApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    EXPECT_EQ(view.viewport()->height(), 300);
    EXPECT_EQ(view.screenToPicture({200, 0}).y(), 0);
    EXPECT_EQ(view.screenToPicture({200, 299}).y(), 44);
}

TEST_F(ViewFixture, BitmapIsPaintedAsItsPictureWithoutConverting) {
    for (PixelFormat format : {PixelFormat::pf8bit, PixelFormat::pf24bit}) {
        SCOPED_TRACE(int(format));
        const auto b = test::BlockBitmap(format);
        ShowBitmapInView(b, view);
        EXPECT_TRUE(view.gridVisible());
        EXPECT_DOUBLE_EQ(view.zoom(), view.fitZoom());
        // The same screen as the converted picture, pasted layer included.
        PatternDocument converted;
        converted.SetPicture(BitmapPicture(*b));
        PixelView plain;
        plain.resize(view.size());
        plain.setDocument(&converted);
        plain.setGridVisible(true);
        plain.show();
        for (PatternDocument* d : {&doc, &converted}) d->AddLayer({Picture32::filled(4, 3, qRgb(1, 2, 3)), 5, 6, {}});
        for (double z : {100.0, 37.5, 800.0, 1250.0}) {
            for (PixelView* v : {&view, &plain}) v->setZoom(z);
            EXPECT_EQ(view.viewport()->grab().toImage(), plain.viewport()->grab().toImage()) << z;
        }
        EXPECT_EQ(doc.BackgroundBitmap(), b.get()) << "painted without converting";
    }
}

// A repaint of the whole view after it changed writes the samples straight
// into the image painted on; a repaint of part of it goes through the
// view's cache. Both show the same pixels, wherever the view is drawn.
TEST_F(ViewFixture, AWholeRepaintShowsWhatPartialRepaintsShow) {
    doc.SetPicture(Checker(300, 200));
    doc.AddLayer({Picture32::filled(4, 3, qRgb(1, 2, 3)), 5, 6, {}});
    view.setGridVisible(true);
    const QSize size = view.viewport()->size();
    const auto whole = [&](QImage& into, QPoint at) {
        doc.Changed({0, 0, doc.Width(), doc.Height()});
        view.viewport()->render(&into, at);
    };
    for (double z : {100.0, 37.5, 10.0, 800.0, 1250.0}) {
        SCOPED_TRACE(z);
        view.setZoom(z);
        view.setScrollOffset({7, 5});
        QImage once(size, QImage::Format_RGB32);
        once.fill(0);
        whole(once, {});
        // The same view drawn in four parts.
        doc.Changed({0, 0, doc.Width(), doc.Height()});
        QImage parts(size, QImage::Format_RGB32);
        parts.fill(0);
        const int w = size.width() / 2, h = size.height() / 2;
        for (const QRect& q : {QRect(0, 0, w, h), QRect(w, 0, size.width() - w, h), QRect(0, h, w, size.height() - h),
                               QRect(w, h, size.width() - w, size.height() - h)})
            view.viewport()->render(&parts, q.topLeft(), QRegion(q));
        EXPECT_EQ(once, parts);
        // Drawn at a place inside a larger image: there, and nowhere else.
        QImage larger(size + QSize(40, 30), QImage::Format_RGB32);
        larger.fill(qRgb(9, 9, 9));
        whole(larger, {30, 20});
        EXPECT_EQ(larger.copy(QRect(QPoint(30, 20), size)), once);
        EXPECT_EQ(larger.pixel(29, 19), qRgb(9, 9, 9));
        EXPECT_EQ(larger.pixel(larger.width() - 1, larger.height() - 1), qRgb(9, 9, 9));
    }
    // After a whole repaint, a change to one pixel repaints a small part;
    // the parts around it show the picture too, not what was there before.
    view.setZoom(800);
    view.setScrollOffset({0, 0});
    QImage shown(size, QImage::Format_RGB32);
    whole(shown, {});
    doc.SetCurrentLayer(0);
    doc.Raster().at(1, 1) = qRgb(0, 255, 0);
    doc.Changed(PixelRect{1, 1, 2, 2});
    view.viewport()->render(&shown, {0, 0}, QRegion(0, 0, 60, 60));
    QImage fresh(size, QImage::Format_RGB32);
    whole(fresh, {});
    EXPECT_EQ(shown, fresh);
    EXPECT_EQ(shown.pixel(12, 12), qRgb(0, 255, 0));
}

// The repeat view shows the face in the centre tile and around it the face
// as it was on entering, each channel 50 darker (clamped at 0), at any
// zoom: as entered (the copies read the face) and once the face was drawn
// on and a layer pasted over the tile's edge (the copies hold the face as
// it was); a face of palette colours, one of others and one still held as
// its 8-bit bitmap.
TEST_F(ViewFixture, TheRepeatViewShowsTheFaceAmongItsDarkenedCopies) {
    const auto dark = [](QRgb c) { return qRgb(std::max(qRed(c) - 50, 0), std::max(qGreen(c) - 50, 0), std::max(qBlue(c) - 50, 0)); };
    constexpr int kW = 20, kH = 10;
    const auto paletteColor = [](int x, int y) { return ToQRgb(GetPaletteColor((x * 3 + y * 7) % 256)); };
    Picture32 palette = Picture32::allocate(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) palette.raster().at(x, y) = paletteColor(x, y);
    auto bitmap = std::make_shared<Bitmap>(Bitmap::create(kW, kH, PixelFormat::pf8bit));
    for (size_t i = 0; i < 256; ++i) bitmap->colorTable[i] = MakeColor(uint8_t(i), uint8_t(i * 5), uint8_t(255 - i));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) bitmap->row(y)[x] = uint8_t(x * 11 + y * 23);
    const auto bitmapColor = [&](int x, int y) { return ToQRgb(bitmap->colorTable[uint8_t(x * 11 + y * 23)]); };
    const auto otherColor = [](int x, int y) { return qRgb(x * 12 + 1, y * 25 + 3, 77); };
    Picture32 other = Picture32::allocate(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) other.raster().at(x, y) = otherColor(x, y);
    // What the copies hold once the face changed: its colour numbers, its
    // darkened pixels, nothing besides the bitmap.
    struct Face { const char* name; std::function<void()> load; std::function<QRgb(int, int)> color; size_t keptBytes; };
    const std::vector<Face> faces{
        {"palette", [&] { doc.SetPicture(Picture32::copyOf(palette.raster())); }, paletteColor, size_t(kW * kH)},
        {"other colours", [&] { doc.SetPicture(Picture32::copyOf(other.raster())); }, otherColor, size_t(kW * kH) * 4},
        {"bitmap", [&] { doc.SetBitmap(bitmap); }, bitmapColor, 0}};
    const QRgb green = qRgb(0, 255, 0), layer = qRgb(250, 40, 30);
    view.setGridVisible(false);
    for (const Face& face : faces) {
        face.load();
        ASSERT_EQ(doc.EnterRepeatView(true, true), "");
        for (const bool drawn : {false, true}) {
            if (drawn) {
                doc.EditStep([&](const Raster32& r) { r.at(1, 1) = green; });
                doc.AddLayer({Picture32::filled(3, 2, layer), 2 * kW - 1, kH + 4, {}});
                EXPECT_EQ(doc.Copies().memoryBytes(), face.keptBytes) << face.name;
            }
            for (double z : {100.0, 37.5, 300.0, 1250.0}) {
                SCOPED_TRACE(testing::Message() << face.name << " drawn " << drawn << " zoom " << z);
                view.setZoom(z);
                view.setScrollOffset({0, 0});
                const QImage shot = Shot();
                int wrong = 0;
                for (int sy = 0; sy < shot.height() && wrong < 5; ++sy)
                    for (int sx = 0; sx < shot.width() && wrong < 5; ++sx) {
                        const QPoint p = view.screenToPicture(QPoint(sx, sy));
                        QRgb expect = qRgb(0x80, 0x80, 0x80);
                        if (p.x() >= 0 && p.y() >= 0 && p.x() < 3 * kW && p.y() < 3 * kH) {
                            const int fx = p.x() % kW, fy = p.y() % kH;
                            const bool centre = p.x() >= kW && p.x() < 2 * kW && p.y() >= kH && p.y() < 2 * kH;
                            expect = centre ? face.color(fx, fy) : dark(face.color(fx, fy));
                            if (drawn && centre && fx == 1 && fy == 1) expect = green;
                            if (drawn && p.x() >= 2 * kW - 1 && p.x() < 2 * kW + 2 && p.y() >= kH + 4 && p.y() < kH + 6) expect = layer;
                        }
                        if (shot.pixel(sx, sy) != expect) {
                            ++wrong;
                            ADD_FAILURE() << sx << "," << sy << " (" << p.x() << "," << p.y() << "): " << std::hex << shot.pixel(sx, sy)
                                          << " not " << expect;
                        }
                    }
            }
        }
        doc.LeaveRepeatView();
    }
}

// While a button is held on the view, no pointer move is merged into the
// next. On X11 Qt merges the moves that wait while the window's thread is
// busy into the last of them (Qt::AA_CompressHighFrequencyEvents): a stroke
// drawn while its press waited for a large face's pixels lost its middle
// points and was stored as one straight line. Headless, the window system's
// moves cannot be made to wait; the merging the view asks for is what is
// seen. After the release moves are merged as before.
TEST_F(ViewFixture, WhileAButtonIsHeldNoPointerMoveIsMergedIntoTheNext) {
    const bool before = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
    for (const bool merged : {true, false}) {
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, merged);
        ViewMouse(view, QEvent::MouseButtonPress, {2, 2});
        EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents)) << merged;
        ViewMouse(view, QEvent::MouseMove, {5, 3});
        EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents)) << merged;
        ViewMouse(view, QEvent::MouseButtonRelease, {5, 3});
        EXPECT_EQ(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents), merged);
    }
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, before);
}

TEST(PixelView, ADocumentGoneBeforeItsViewLeavesTheBackground) {
    auto doc = std::make_unique<PatternDocument>();
    doc->SetPicture(Checker(20, 10));
    PixelView view;
    view.resize(200, 100);
    view.setDocument(doc.get());
    view.setInteraction(PixelView::Interaction::RectSelect);
    view.show();
    doc.reset();
    EXPECT_EQ(view.document(), nullptr);
    ViewDrag(view, {{1, 1}, {5, 5}}); // nothing to select in
    const QImage shot = view.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixel(100, 50), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
}

TEST_F(ViewFixture, MiddleDragPansWhateverTheInteraction) {
    doc.SetPicture(Checker(400, 300));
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
