// The statistics page "统计" on a real editor: shown by a click on its tab,
// refreshed by "刷新" with the float coefficient typed below the chart.
#include "editor/display_text.h"
#include "editor_fixture.h"
#include "support/gui_input.h"
#include "support/editor_widgets.h"
#include "support/screenshots.h"

#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

namespace tav {
namespace {

using test::Widget;

// The pie of the page.
QPieSeries* Series(TfrmEditGraph* ed) {
    return static_cast<QPieSeries*>(Widget<QChartView>(ed, "Chart1")->chart()->series().at(0));
}

QRgb Palette(int n) { return ToQRgb(GetPaletteColor(n)); }

// A 10 x 10 face: 60 pixels of colour number 9 (编, sky blue), 40 of colour
// number 1 (集, maroon).
struct StatisticsTest : EditorTest {
    Bitmap Face() override {
        QImage img(10, 10, QImage::Format_RGB32);
        for (int i = 0; i < 100; ++i) img.setPixel(i % 10, i / 10, i < 60 ? Palette(9) : Palette(1));
        return ImageToBitmap(img);
    }
    void ShowPage() {
        QTabBar* bar = Widget<QTabWidget>(ed, "tsTab")->tabBar();
        test::ClickAt(bar, bar->tabRect(2).center());
        ASSERT_EQ(Widget<QTabWidget>(ed, "tsTab")->currentIndex(), 2);
    }
    void Refresh(const QString& k) {
        Widget<QLineEdit>(ed, "edMissSum")->setFocus();
        test::Key(Widget<QLineEdit>(ed, "edMissSum"), Qt::Key_A, Qt::ControlModifier);
        test::Type(Widget<QLineEdit>(ed, "edMissSum"), k);
        test::Click(Widget<QPushButton>(ed, "btShowInfo"));
    }
    struct Slice {
        QString label;
        double value;
        QRgb colour;
    };
    std::vector<Slice> Slices() {
        std::vector<Slice> out;
        for (QPieSlice* s : Series(ed)->slices()) out.push_back({s->label(), s->value(), s->color().rgb()});
        return out;
    }
};

TEST_F(StatisticsTest, ThePageShowsTheYarnShareOfEachColour) {
    EXPECT_EQ(Widget<QTabWidget>(ed, "tsTab")->tabText(2), U("统计"));
    // The pie is made when the page is first shown.
    EXPECT_EQ(ed->findChild<QChartView*>("Chart1"), nullptr);
    ShowPage();
    struct Case { const char* k; double maroon, sky; const char* maroonLabel; const char* skyLabel; };
    // k = 0.5: (60 x 0.5 + 40) / 150 and (40 x 0.5 + 60) / 150.
    for (const Case& c : {Case{nullptr, 0.4, 0.6, "40 %", "60 %"}, Case{"1", 0.5, 0.5, "50 %", "50 %"},
                          Case{"0.5", 70.0 / 150, 80.0 / 150, "46.67 %", "53.33 %"},
                          Case{"abc", 0.4, 0.6, "40 %", "60 %"}}) {
        if (c.k) Refresh(c.k);
        const std::vector<Slice> s = Slices();
        ASSERT_EQ(s.size(), 2u) << (c.k ? c.k : "page shown");
        EXPECT_EQ(s[0].colour, Palette(1));
        EXPECT_NEAR(s[0].value, c.maroon, 1e-12);
        EXPECT_EQ(s[0].label, c.maroonLabel);
        EXPECT_EQ(s[1].colour, Palette(9));
        EXPECT_NEAR(s[1].value, c.sky, 1e-12);
        EXPECT_EQ(s[1].label, c.skyLabel);
        EXPECT_TRUE(Series(ed)->slices()[0]->isLabelVisible());
    }
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(StatisticsTest, ACoefficientOutsideZeroToOneIsRefusedAndTheChartStays) {
    ShowPage();
    for (const char* k : {"1.5", "-0.2"}) {
        Refresh(k);
        EXPECT_EQ(test::Ui().last().text, "浮线占用系数必须在 0 到 1 之间!");
        EXPECT_EQ(test::Ui().last().caption, "提示");
        const std::vector<Slice> s = Slices();
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].label, "40 %");
    }
}

TEST_F(StatisticsTest, TheChartCountsThePictureAsSeenAfterEveryChange) {
    // A pasted layer counts as what the save would store.
    ed->Document().AddLayer({Picture32::filled(10, 1, Palette(3)), 0, 0, {}});
    ShowPage();
    std::vector<Slice> s = Slices();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].colour, Palette(3));
    EXPECT_EQ(s[1].label, "10 %");
    EXPECT_EQ(s[2].label, "50 %"); // sky blue lost its top row
    Widget<QTabWidget>(ed, "tsTab")->setCurrentIndex(0);
    ed->Document().MergeLayers();
    ed->Document().EditStep([](const Raster32& r) { Fill(r, RasterPixel(GetPaletteColor(1))); });
    ShowPage();
    s = Slices();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].label, "100 %");
}

// In the repeat view the chart counts the face, as a save stores it: the
// darkened copies round it are other colours and not part of the pattern.
TEST_F(StatisticsTest, InTheRepeatViewTheChartCountsTheFaceAlone) {
    QTest::keyClick(test::View(ed)->viewport(), Qt::Key_G);
    ASSERT_TRUE(ed->InRepeatView());
    ASSERT_EQ(ed->Document().Width(), 30);
    ShowPage();
    const std::vector<Slice> s = Slices();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].colour, Palette(1));
    EXPECT_EQ(s[0].label, "40 %");
    EXPECT_EQ(s[1].colour, Palette(9));
    EXPECT_EQ(s[1].label, "60 %");
    EXPECT_TRUE(ed->InRepeatView());
}

// A face of one large colour (half), a second one (a fifth) and nineteen
// small ones (1.5 % each) whose slices lie side by side.
struct ManyColoursTest : StatisticsTest {
    Bitmap Face() override {
        QImage img(100, 100, QImage::Format_RGB32);
        for (int i = 0; i < 10000; ++i)
            img.setPixel(i % 100, i / 100, Palette(i < 5000 ? 9 : i < 7000 ? 1 : 2 + i % 20));
        return ImageToBitmap(img);
    }
    // The labels the chart shows, with where it draws their text.
    std::vector<std::pair<QString, QRectF>> ShownLabels() {
        std::vector<std::pair<QString, QRectF>> out;
        for (QGraphicsItem* item : Widget<QChartView>(ed, "Chart1")->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (!text || !text->isVisible() || !text->toPlainText().endsWith(" %")) continue;
            const double margin = text->document()->documentMargin();
            out.push_back({text->toPlainText(), text->sceneBoundingRect().adjusted(margin, margin, -margin, -margin)});
        }
        return out;
    }
};

// The shares of small slices side by side never pile up: a label that
// would cover another is left off, the larger slices keep theirs, also
// after the pie changed its size.
TEST_F(ManyColoursTest, PieLabelsNeverCoverEachOther) {
    ShowPage();
    QApplication::processEvents();
    ASSERT_EQ(Series(ed)->count(), 21);
    for (QSize size : {QSize(1000, 700), QSize(600, 420), QSize(1400, 900)}) {
        ed->parentWidget()->resize(size);
        QApplication::processEvents();
        const std::vector<std::pair<QString, QRectF>> labels = ShownLabels();
        std::vector<QString> texts;
        for (const auto& [text, box] : labels) texts.push_back(text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "51.5 %"), texts.end()) << size.width();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "20 %"), texts.end()) << size.width();
        EXPECT_GT(std::count(texts.begin(), texts.end(), "1.5 %"), 1) << size.width();
        EXPECT_LT(labels.size(), 21u) << size.width();
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].second.intersects(labels[j].second))
                    << size.width() << ": " << labels[i].first.toStdString() << " and " << labels[j].first.toStdString();
    }
}

// A jacquard of five yarn colours for the screenshot.
struct StatisticsScreenshot : EditorTest {
    Bitmap Face() override {
        QImage img(60, 40, QImage::Format_RGB32);
        const int colours[7] = {255, 16, 255, 4, 251, 9, 16};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) img.setPixel(x, y, Palette(colours[(x / 6 + y / 5) % 7]));
        return ImageToBitmap(img);
    }
};

TEST_F(StatisticsScreenshot, StatisticsPage) {
    QWidget* window = ed->parentWidget();
    Widget<QTabWidget>(ed, "tsTab")->setCurrentIndex(2);
    Widget<QLineEdit>(ed, "edMissSum")->setText("0.2");
    test::Click(Widget<QPushButton>(ed, "btShowInfo"));
    ASSERT_EQ(Series(ed)->count(), 5);
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_GT(test::DistinctColors(shot), 8);
    test::Keep(shot, "statistics.png");
}

} // namespace
} // namespace tav
