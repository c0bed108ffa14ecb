// The bars around the editor's picture as the designer reads them: the
// tool bar's line choosers and the rulers' ticks and numbers at every zoom.
#include "editor/ruler_bar.h"
#include "editor_fixture.h"
#include "support/editor_widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

namespace tav {

using test::View;
using test::Widget;
namespace {

// The room a combo box has for its chosen item (its picture and text).
QRect ItemRoom(QComboBox* c) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    option.frame = c->hasFrame();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
}

// Chooses the item from the combo box's list: a click opens it, the arrow
// keys go to the item and Enter chooses it.
void Choose(QComboBox* c, int item) {
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QAbstractItemView* list = c->view();
    ASSERT_TRUE(list->isVisible());
    for (int at = c->currentIndex(); at != item; at += at < item ? 1 : -1)
        QTest::keyClick(list, at < item ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(list->isVisible());
    ASSERT_EQ(c->currentIndex(), item);
}

// The middle row of an item's picture as '#' (dark) and '.' (light), from
// its first dark pixel on, without the light end.
std::string SampleRow(QComboBox* c, int item) {
    const QImage img = c->itemIcon(item).pixmap(c->iconSize()).toImage();
    std::string row;
    for (int x = 0; x < img.width(); ++x) row += qGray(img.pixel(x, img.height() / 2)) < 128 ? '#' : '.';
    const size_t from = row.find('#'), to = row.rfind('#');
    return from == std::string::npos ? std::string() : row.substr(from, to - from + 1);
}

// The style chooser shows the seven styles as drawn line samples, named
// by their hints; chosen from the list, the sample stays readable in the
// bar. The width chooser keeps its texts, each beside a line of its width,
// and shows the chosen one whole.
TEST_F(EditorTest, LineChoosersShowReadableSamples) {
    auto* style = Widget<QComboBox>(ed, "tbPenStyle");
    struct Case {
        const char* hint;
        std::vector<int> dashes; // pixels on, off, on... repeated; none for an unbroken line
        bool drawn;
    };
    const Case cases[] = {{"Solid", {}, true},        {"Dash", {18, 6}, true},
                          {"Dot", {3, 3}, true},      {"DashDot", {9, 6, 3, 6}, true},
                          {"DashDotDot", {9, 3, 3, 3, 3, 3}, true}, {"Clear", {}, false},
                          {"InsideFrame", {}, true}};
    ASSERT_EQ(style->count(), 7);
    for (int i = 0; i < 7; ++i) {
        const Case& c = cases[i];
        EXPECT_TRUE(style->itemText(i).isEmpty()) << c.hint;
        EXPECT_EQ(style->itemData(i, Qt::ToolTipRole).toString(), QString(c.hint));
        const std::string row = SampleRow(style, i);
        if (!c.drawn) {
            EXPECT_EQ(row, "") << c.hint;
            continue;
        }
        ASSERT_GE(row.size(), 40u) << c.hint;
        std::string expected;
        for (size_t k = 0; expected.size() < row.size(); ++k)
            expected += c.dashes.empty() ? std::string(1, '#')
                                         : std::string(size_t(c.dashes[k % c.dashes.size()]), k % 2 ? '.' : '#');
        EXPECT_EQ(row, expected.substr(0, row.size())) << c.hint;
    }
    for (int i = 6; i >= 0; --i) {
        ASSERT_NO_FATAL_FAILURE(Choose(style, i));
        EXPECT_GE(ItemRoom(style).width(), style->iconSize().width()) << i;
    }

    auto* width = Widget<QComboBox>(ed, "tbPenWidth");
    const std::vector<const char*> texts = {"1/4 pt", "1/2 pt", "3/4 pt", "1 pt",      "1 1/2 pt", "2 1/4 pt", "3 pt",
                                            "4 1/2 pt", "6 pt", "3 pt",   "4 1/2 pt", "4 1/2 pt", "6 pt",    "More Lines"};
    const int pixels[] = {1, 1, 2, 3, 4, 6, 8, 12, 20, 1, 1, 1, 1, 1};
    ASSERT_EQ(width->count(), int(texts.size()));
    for (int i = width->count() - 1; i >= 0; --i) {
        ASSERT_NO_FATAL_FAILURE(Choose(width, i));
        EXPECT_EQ(width->itemText(i), QString(texts[size_t(i)]));
        // The sample: a line as thick as the pen, as high as the picture allows.
        const QImage img = width->itemIcon(i).pixmap(width->iconSize()).toImage();
        int dark = 0;
        for (int y = 0; y < img.height(); ++y) dark += qGray(img.pixel(img.width() / 2, y)) < 128;
        EXPECT_EQ(dark, std::min(pixels[i], img.height())) << texts[size_t(i)];
        EXPECT_GE(ItemRoom(width).width(), width->iconSize().width() + width->fontMetrics().horizontalAdvance(texts[size_t(i)]))
            << texts[size_t(i)];
    }
    // Both whole inside the bar.
    for (QComboBox* c : {style, width})
        EXPECT_TRUE(Widget<QToolBar>(ed, "tbEditSetBar")->rect().contains(c->geometry())) << c->objectName().toStdString();
}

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
