// Saving the largest face the editor opens (16384 x 16384 pixels): a
// picture pasted over it and Ctrl+S store the face as seen into the library.
#include "editor_fixture.h"
#include "support/editor_widgets.h"
#include "support/gui_input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cstring>

namespace tav {
namespace {

using test::View;

constexpr int kSide = kMaxPatternSide;

struct LargeFaceTest : EditorTest {
    // Stripes of palette colour numbers that change along both sides.
    Bitmap Face() override {
        Bitmap b = Bitmap::create(kSide, kSide, PixelFormat::pf8bit);
        for (int y = 0; y < kSide; ++y) {
            uint8_t* row = b.row(y);
            for (int x = 0; x < kSide; ++x) row[x] = uint8_t(10 + (x / 7 + y / 5) % 200);
        }
        return b;
    }
};

TEST_F(LargeFaceTest, APictureOfTheLargestSizeIsSavedWithCtrlS) {
    // Colours that a foreign picture keeps exactly: static colours.
    const int pasted[2][3] = {{1, 9, 250}, {7, 3, 252}};
    QImage clip(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) clip.setPixel(x, y, ToQRgb(PaletteColors[size_t(pasted[y][x])]));
    QGuiApplication::clipboard()->setImage(clip);
    QTest::keyClick(View(ed)->viewport(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ed->Document().LayerCount(), 2);
    ASSERT_TRUE(ed->IsModified());

    QTest::keyClick(View(ed)->viewport(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
    EXPECT_FALSE(ed->IsModified());

    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(id, false, stored));
    ASSERT_EQ(stored.width, kSide);
    ASSERT_EQ(stored.height, kSide);
    ASSERT_EQ(stored.format, PixelFormat::pf8bit);
    EXPECT_EQ(stored.colorTable, PaletteColors);
    Bitmap want = Face();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) want.row(y)[x] = uint8_t(pasted[y][x]);
    EXPECT_TRUE(stored.pixels == want.pixels);
}

} // namespace
} // namespace tav
