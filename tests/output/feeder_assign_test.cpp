// The feeder assignment window "喂纱器分配": its table, the colours its
// finger cells are drawn in, and its buttons.
#include "output/feeder_assign.h"

#include "editor/display_text.h"
#include "output/grid_cells.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Click;
using test::Key;

class FeederAssign : public ::testing::Test {
protected:
    void SetUp() override {
        // Colours in order of first use: 0 (black), 250, 10.
        Bitmap face = Bitmap::create(3, 2, PixelFormat::pf8bit);
        const uint8_t px[2][3] = {{0, 250, 10}, {10, 0, 250}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) face.row(y)[x] = px[y][x];
        id = lib.AddPattern("路数", face);
        w = OpenFeederAssign(frame, id);
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { frame.CloseAll(); }

    // Chooses an item of a finger cell's drop-down list with the keyboard.
    void Choose(int row, int col, int item) {
        QTableWidget* g = w->Grid();
        g->setCurrentCell(row, col);
        Key(g, Qt::Key_F2);
        auto* box = g->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        Key(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i) Key(box, Qt::Key_Down);
        Key(box, Qt::Key_Return);
        // The grid takes the choice once the editor closes; then it goes.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The colour drawn just inside a cell's frame, and whether its text is
    // drawn in the inverted colour somewhere in the cell.
    QRgb Inside(const QImage& shot, int row, int col) const {
        const QRect r = w->Grid()->visualItemRect(w->Grid()->item(row, col));
        return shot.pixel(r.topLeft() + QPoint(4, 4));
    }
    // Whether some pixel inside the cell's frame comes near the ink (the
    // text's edges are smoothed by the font).
    bool HasInk(const QImage& shot, int row, int col, QRgb ink) const {
        const QRect r = w->Grid()->visualItemRect(w->Grid()->item(row, col)).adjusted(3, 3, -3, -3);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                if (std::abs(qRed(p) - qRed(ink)) < 64 && std::abs(qGreen(p) - qGreen(ink)) < 64 &&
                    std::abs(qBlue(p) - qBlue(ink)) < 64)
                    return true;
            }
        return false;
    }

    test::LibraryFixture lib;
    test::FakeFrame frame;
    int id = -1;
    TfrmFeederAssign* w = nullptr;
};

TEST_F(FeederAssign, TableOfFortyEightFeedersAndFourFingerGroups) {
    EXPECT_EQ(w->windowTitle(), U("喂纱器分配"));
    QTableWidget* g = w->Grid();
    ASSERT_EQ(g->columnCount(), 26);
    ASSERT_EQ(g->rowCount(), 48);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), U("路数"));
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), U("类  型"));
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "A");
    EXPECT_EQ(g->horizontalHeaderItem(7)->text(), "F");
    EXPECT_EQ(g->horizontalHeaderItem(8)->text(), "A");
    EXPECT_EQ(g->columnWidth(0), 60);
    EXPECT_EQ(g->columnWidth(1), 120);
    EXPECT_EQ(g->columnWidth(25), 40);
    EXPECT_EQ(g->item(0, 0)->text(), "1");
    EXPECT_EQ(g->item(47, 0)->text(), "48");
    EXPECT_EQ(g->item(5, 3)->background().color(), QColor(Qt::white));           // group 1
    EXPECT_NE(g->item(5, 9)->background().color(), QColor(Qt::white));           // group 2: button face
    auto* type = static_cast<RadioCell*>(g->cellWidget(3, 1));
    EXPECT_EQ(type->index(), 0);
    EXPECT_EQ(type->findChildren<QRadioButton*>()[2]->text(), " [T]");
    Click(type->findChildren<QRadioButton*>()[1]);
    EXPECT_EQ(type->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x00));
    Click(type->findChildren<QRadioButton*>()[2]);
    EXPECT_EQ(type->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(w->ColorList(), (std::vector<std::string>{"0,clBlack", "250,clLime", "10,$000000DF"}));
}

TEST_F(FeederAssign, FingerCellsShowTheirColor) {
    Choose(0, 2, 2);    // "1": the second colour used, lime
    Choose(1, 2, 20);   // "19": beyond the three colours, black
    EXPECT_EQ(w->Grid()->item(0, 2)->text(), "1");
    EXPECT_EQ(w->Grid()->item(1, 2)->text(), "19");
    const QImage shot = w->Grid()->viewport()->grab().toImage();
    EXPECT_EQ(Inside(shot, 0, 2), qRgb(0, 255, 0));
    EXPECT_TRUE(HasInk(shot, 0, 2, qRgb(255, 0, 255)));   // the inverted colour
    EXPECT_EQ(Inside(shot, 1, 2), qRgb(0, 0, 0));
    EXPECT_TRUE(HasInk(shot, 1, 2, qRgb(255, 255, 255)));
    EXPECT_EQ(Inside(shot, 2, 2), qRgb(255, 255, 255));   // an empty cell has no swatch
    Choose(1, 2, 0);   // the empty item clears the cell
    EXPECT_TRUE(w->Grid()->item(1, 2)->text().isEmpty());
}

// The 路数 column holds plain numbers, centred on the cell's background and
// edited as text, never as a colour index; the 类  型 cell is drawn in the
// colour of its type.
TEST_F(FeederAssign, FeederNumbersArePlainAndTypeCellsShowTheirColour) {
    w->resize(900, 700);
    w->show();
    QTableWidget* g = w->Grid();
    const QImage shot = g->viewport()->grab().toImage();
    for (int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        const QRect r = g->visualRect(g->model()->index(row, 0));
        EXPECT_EQ(Inside(shot, row, 0), g->palette().color(QPalette::Base).rgb());   // no swatch
        // The number's ink lies in the middle of the cell, none at its sides.
        EXPECT_TRUE(HasInk(shot, row, 0, qRgb(0, 0, 0)));
        for (int y = r.top() + 1; y < r.bottom(); ++y) {
            EXPECT_EQ(shot.pixel(r.left() + r.width() / 4, y), Inside(shot, row, 0));
            EXPECT_EQ(shot.pixel(r.right() - r.width() / 4, y), Inside(shot, row, 0));
        }
    }
    g->setCurrentCell(1, 0);
    Key(g, Qt::Key_F2);
    EXPECT_EQ(g->findChild<QComboBox*>(), nullptr);
    auto* editor = g->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    Key(editor, Qt::Key_Escape);
    EXPECT_EQ(g->item(1, 0)->text(), "2");

    // The type cell's background, sampled left of its radio buttons.
    auto* type = static_cast<RadioCell*>(g->cellWidget(3, 1));
    const auto background = [&] {
        const QImage cell = type->grab().toImage();
        return cell.pixel(1, cell.height() / 2);
    };
    EXPECT_EQ(background(), QApplication::palette().color(QPalette::Button).rgb());   // [X]
    Click(type->findChildren<QRadioButton*>()[1]);
    EXPECT_EQ(background(), qRgb(0x80, 0x80, 0x00));   // [D]
    Click(type->findChildren<QRadioButton*>()[2]);
    EXPECT_EQ(background(), qRgb(0x80, 0x80, 0x80));   // [T]
    Click(type->findChildren<QRadioButton*>()[0]);
    EXPECT_EQ(background(), QApplication::palette().color(QPalette::Button).rgb());
}

TEST_F(FeederAssign, SaveKeepsTheWindowAndCancelClosesIt) {
    Click(w->findChild<QPushButton*>("BitBtn1"));
    EXPECT_EQ(frame.ChildCount(), 1);
    Click(w->findChild<QPushButton*>("BitBtn2"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.ChildCount(), 0);
}

TEST_F(FeederAssign, PatternWithoutAFrontFaceOpensNothing) {
    EXPECT_EQ(OpenFeederAssign(frame, id + 100), nullptr);
    EXPECT_EQ(frame.ChildCount(), 1);
}

} // namespace
} // namespace tav
