// The bars around the editor's picture as the designer reads them: the
// rulers' ticks and numbers at every zoom.
#include "editor/ruler_bar.h"
#include "editor_fixture.h"
#include "support/editor_widgets.h"

#include <QFontMetrics>
#include <QTest>
#include <cmath>
#include <vector>

namespace tav {

using test::View;
using test::Widget;
namespace {

// A face wide enough for four-digit columns.
struct WideFaceTest : EditorTest {
    Bitmap Face() override {
        QImage i(2400, 30, QImage::Format_RGB32);
        i.fill(kWhite);
        return ImageToBitmap(i);
    }
    RulerBar* Ruler() { return Widget<RulerBar>(ed, "HorizRuler"); }
    // Whether the ruler's picture has a long tick at value v: a line from
    // the ruler's edge beside the view, plain ruler a few pixels on.
    bool LongTickAt(const QImage& shot, long v) {
        const int x = int(std::floor(Ruler()->ScreenOf(double(v))));
        const int y = shot.height() - 12; // above the short ticks
        return shot.pixel(x, y) != shot.pixel(x + 3, y);
    }
};

// At a quarter and below a long tick and its number stand at every 500th
// column, also where no tick of 200 falls.
TEST_F(WideFaceTest, RulerMarksEvery500thColumnAtAQuarter) {
    View(ed)->setZoom(25);
    View(ed)->setScrollOffset({0, 0});
    ASSERT_GT(Ruler()->ScreenOf(1500), 0);
    ASSERT_LT(Ruler()->ScreenOf(1500) + 40, Ruler()->width());
    const QImage shot = Ruler()->grab().toImage();
    for (long v : {500L, 1000L, 1500L}) EXPECT_TRUE(LongTickAt(shot, v)) << v;
    EXPECT_FALSE(LongTickAt(shot, 400));
    std::vector<long> numbered;
    for (const RulerMark& m : Ruler()->Marks())
        if (m.numbered && m.value > 0 && m.value <= 1500) numbered.push_back(m.value);
    EXPECT_EQ(numbered, (std::vector<long>{500, 1000, 1500}));
}

// Between 101 % and 1000 % four-digit numbers would run into each other at
// every label: a number is written only where it fits, the space after it
// stays clear up to the next one.
TEST_F(WideFaceTest, RulerNumbersNeverOverlap) {
    const QFontMetrics fm(Ruler()->font());
    for (double zoom : {101.0, 150.0, 501.0, 1001.0}) {
        View(ed)->setZoom(zoom);
        View(ed)->setScrollOffset({int(990 * zoom / 100), 0});
        const QImage shot = Ruler()->grab().toImage();
        const QRgb ground = Ruler()->palette().color(QPalette::Base).rgb();
        const RulerMark* before = nullptr;
        int written = 0;
        for (const RulerMark& m : Ruler()->Marks()) {
            if (!m.numbered) continue;
            ++written;
            if (before) {
                // Nothing drawn in the number's row between the end of the
                // number before and this mark.
                const int from = int(before->offset) + 3 + fm.horizontalAdvance(QString::number(before->value));
                for (int x = from; x < int(m.offset) - 1; ++x)
                    for (int y = 0; y < fm.ascent(); ++y)
                        ASSERT_EQ(shot.pixel(x, y) | 0xFF000000, ground | 0xFF000000)
                            << "zoom " << zoom << " after " << before->value << " at " << x << "," << y;
            }
            before = &m;
        }
        EXPECT_GE(written, 2) << zoom;
    }
}

} // namespace
} // namespace tav
