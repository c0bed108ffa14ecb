// The option controls of the export window, each set as the designer sets
// it (a click on a box or a radio button, the arrow keys in a number field
// or a list): each changes exactly its own field of the export options.
#include "output/export_doc.h"

#include "output/grid_cells.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>

namespace tav {
namespace {

// A control by its name; nullptr (and a failure) when the window lacks it.
template <class T> T* Control(QWidget* w, const QString& name) {
    // findChild searches every descendant of the window by object name. EXPECT rather than ASSERT
    // records a failure that names the control, then lets the caller go on with nullptr, so each
    // helper below checks the pointer before using it.
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Works for check boxes and radio buttons alike, since both are QAbstractButton. A missing control
// leaves only the failure from Control.
void ClickBox(QWidget* w, const char* name) {
    if (auto* c = Control<QAbstractButton>(w, name)) test::Click(c);
}
// Items are indexed in findChildren order, so 0 is the first radio button found inside the
// RadioCell.
void ClickItem(QWidget* w, const char* radioCell, int item) {
    auto* cell = Control<RadioCell>(w, radioCell);
    if (!cell) return;
    const QList<QRadioButton*> items = cell->findChildren<QRadioButton*>();
    // An ASSERT in a void helper returns from the helper only. The test still runs its final
    // comparison.
    ASSERT_GT(items.size(), item);
    test::Click(items[item]);
}
// One key press: in a number field Key_Up steps the value up once, and in a list Key_Down moves to
// the next item.
void KeyIn(QWidget* w, const char* name, int key) {
    if (auto* c = Control<QWidget>(w, name)) test::Key(c, key);
}

// One row of the parameter table: a name for messages, an optional step that makes the control
// usable (null when a fresh window already allows it), the designer's action, and an edit applied
// to the expected options that lists the only fields the action may change.
struct OptionCase {
    const char* control;
    std::function<void(QWidget*)> before;   // what makes the control usable
    std::function<void(QWidget*)> set;
    std::function<void(TExportOptions&)> expect;   // the fields that change
};

// Lets gtest print a failing parameter as its control name rather than as the bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.control; }

// An empty expect lambda claims the action changes no field at all. Each before step runs ahead of
// the baseline read, so fields it changes (such as those changed by ticking cbDouble) are already
// in the expected value. For example, edtLaJiaSpace needs no before step, and one Key_Up must give
// knitLimit 2 and touch nothing else.
const OptionCase kCases[] = {
    {"rbDivMod1", nullptr, [](QWidget* w) { ClickBox(w, "rbDivMod1"); }, [](TExportOptions& o) { o.stagger = 1; }},
    {"rbDivMod2", nullptr, [](QWidget* w) { ClickBox(w, "rbDivMod2"); }, [](TExportOptions& o) { o.stagger = 2; }},
    {"cbMirrorH", nullptr, [](QWidget* w) { ClickBox(w, "cbMirrorH"); }, [](TExportOptions& o) { o.mirrorH = true; }},
    {"cbMirrorV", nullptr, [](QWidget* w) { ClickBox(w, "cbMirrorV"); }, [](TExportOptions& o) { o.mirrorV = true; }},
    {"cbEmbImage", nullptr, [](QWidget* w) { ClickBox(w, "cbEmbImage"); },
     [](TExportOptions& o) { o.embedImage = false; }},
    {"cbFeedInfo", nullptr, [](QWidget* w) { ClickBox(w, "cbFeedInfo"); },
     [](TExportOptions& o) { o.feedInfo = false; }},
    {"cbExportOrg", nullptr, [](QWidget* w) { ClickBox(w, "cbExportOrg"); },
     [](TExportOptions& o) { o.exportOrg = true; }},
    {"cbShowAll", nullptr, [](QWidget* w) { ClickBox(w, "cbShowAll"); }, [](TExportOptions& o) { o.showAll = true; }},
    {"cbEnableFeed", nullptr, [](QWidget* w) { ClickBox(w, "cbEnableFeed"); },
     [](TExportOptions& o) { o.yarnChange = true; }},
    // 调线模式 greys 1:1, so the click changes nothing; the box is read as it
    // is and the decomposition takes 1:1 only without 调线模式
    // (tests/core/machine/decompose_test.cpp).
    {"cbExportOrg with 调线模式", [](QWidget* w) { ClickBox(w, "cbEnableFeed"); },
     [](QWidget* w) { ClickBox(w, "cbExportOrg"); }, [](TExportOptions&) {}},
    {"cbMaoRong", nullptr, [](QWidget* w) { ClickBox(w, "cbMaoRong"); }, [](TExportOptions& o) { o.plush = true; }},
    {"cmbMaoRong", [](QWidget* w) { ClickBox(w, "cbMaoRong"); }, [](QWidget* w) { KeyIn(w, "cmbMaoRong", Qt::Key_Down); },
     [](TExportOptions& o) { o.plushItem = pi1x1; }},
    {"cbUseBNeeSel", nullptr, [](QWidget* w) { ClickBox(w, "cbUseBNeeSel"); },
     [](TExportOptions& o) { o.tuckFloat = true; }},
    {"edtOptimizationValue", [](QWidget* w) { ClickBox(w, "cbUseBNeeSel"); },
     [](QWidget* w) { KeyIn(w, "edtOptimizationValue", Qt::Key_Up); }, [](TExportOptions& o) { o.tuckLimit = 4; }},
    {"cbTouchOpt", [](QWidget* w) { ClickBox(w, "cbUseBNeeSel"); }, [](QWidget* w) { ClickBox(w, "cbTouchOpt"); },
     [](TExportOptions& o) { o.touchOpt = false; }},
    {"cbLaJiaEnabled", nullptr, [](QWidget* w) { ClickBox(w, "cbLaJiaEnabled"); },
     [](TExportOptions& o) { o.knitFloat = true; }},
    {"edtLaJiaSpace", nullptr, [](QWidget* w) { KeyIn(w, "edtLaJiaSpace", Qt::Key_Up); },
     [](TExportOptions& o) { o.knitLimit = 2; }},
    {"cbDouble", nullptr, [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](TExportOptions& o) { o.doubleFaced = true; }},
    {"cbDoubleDiv", [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](QWidget* w) { ClickBox(w, "cbDoubleDiv"); },
     [](TExportOptions& o) { o.doubleDiv = true; }},
    {"rgDoubleOrder", [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](QWidget* w) { ClickItem(w, "rgDoubleOrder", 0); },
     [](TExportOptions& o) { o.doubleOrder = 0; }},
    {"rbDoubleMode2", [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](QWidget* w) { ClickBox(w, "rbDoubleMode2"); },
     [](TExportOptions& o) { o.doubleMode = 2; }},
    {"rbDoubleMode3", [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](QWidget* w) { ClickBox(w, "rbDoubleMode3"); },
     [](TExportOptions& o) { o.doubleMode = 3; }},
    // The counts of 模式3 also set the fixed rows' interval to their sum.
    {"edFrCount",
     [](QWidget* w) {
         // Both clicks are needed: the counts belong to mode 3 of the double face, so the double
         // face is switched on first and then mode 3 is chosen.
         ClickBox(w, "cbDouble");
         ClickBox(w, "rbDoubleMode3");
     },
     [](QWidget* w) { KeyIn(w, "edFrCount", Qt::Key_Up); },
     [](TExportOptions& o) {
         // If the interval is the sum of the two counts, then 5 = 3 + 2, which means the untouched
         // back count reads 2. The same sum holds for edBkCount below.
         o.frCount = 3;
         o.insertSpace = 5;
     }},
    {"edBkCount",
     [](QWidget* w) {
         ClickBox(w, "cbDouble");
         ClickBox(w, "rbDoubleMode3");
     },
     [](QWidget* w) { KeyIn(w, "edBkCount", Qt::Key_Up); },
     [](TExportOptions& o) {
         o.bkCount = 3;
         o.insertSpace = 5;
     }},
    {"cbBkEnabled", [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](QWidget* w) { ClickBox(w, "cbBkEnabled"); },
     [](TExportOptions& o) { o.bkEnabled = false; }},
    {"cbDoubleTuck", [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](QWidget* w) { ClickBox(w, "cbDoubleTuck"); },
     [](TExportOptions& o) { o.insertRows = true; }},
    {"edInsertOffset", [](QWidget* w) { ClickBox(w, "cbDouble"); },
     [](QWidget* w) { KeyIn(w, "edInsertOffset", Qt::Key_Up); }, [](TExportOptions& o) { o.insertOffset = 1; }},
    {"edInsertSpace", [](QWidget* w) { ClickBox(w, "cbDouble"); },
     [](QWidget* w) { KeyIn(w, "edInsertSpace", Qt::Key_Up); }, [](TExportOptions& o) { o.insertSpace = 5; }},
    {"rgInsertMode", [](QWidget* w) { ClickBox(w, "cbDouble"); }, [](QWidget* w) { ClickItem(w, "rgInsertMode", 2); },
     [](TExportOptions& o) { o.insertMode = 2; }},
    // Controls of the interleaved double face do nothing while it is off.
    {"rbDoubleMode2 while single-faced", nullptr, [](QWidget* w) { ClickBox(w, "rbDoubleMode2"); },
     [](TExportOptions&) {}},
    {"rgInsertMode while separate",
     [](QWidget* w) {
         // With cbDoubleDiv ticked the double face is separate, not interleaved, so the
         // insert-mode group must leave insertMode as it was.
         ClickBox(w, "cbDouble");
         ClickBox(w, "cbDoubleDiv");
     },
     [](QWidget* w) { ClickItem(w, "rgInsertMode", 2); }, [](TExportOptions&) {}},
};

// Each case resets the shared UI recorder, so the last check sees only messages this case showed.
// TearDown closes every window the fake frame opened.
class ExportOptions : public ::testing::TestWithParam<OptionCase> {
protected:
    void SetUp() override { test::Ui().reset(); }
    void TearDown() override { frame.CloseAll(); }
    test::LibraryFixture lib;
    test::FakeFrame frame;
};

TEST_P(ExportOptions, EachControlChangesExactlyItsField) {
    const OptionCase& c = GetParam();
    // A fresh 20x10 striped pattern is added to the library for each case, and its id opens the
    // window.
    const int id = lib.AddPattern("options", test::StripedFace(20, 10, {2, 5}));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    // A fresh window shows the defaults.
    EXPECT_EQ(w->ReadOptions(), TExportOptions{});
    // The baseline is read after the enabling step, so only the action under test can make got
    // differ from expected.
    if (c.before) c.before(w);
    TExportOptions expected = w->ReadOptions();
    c.set(w);
    // expect edits the copy in place, giving the baseline with just the control's own fields
    // changed.
    c.expect(expected);
    const TExportOptions got = w->ReadOptions();
    EXPECT_EQ(got, expected) << c.control;
    // No case may raise a message box.
    EXPECT_TRUE(test::Ui().shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Controls, ExportOptions, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             // Index-based names, because the control labels contain spaces and
                             // non-ASCII text, which gtest does not accept in test names.
                             return "Case" + std::to_string(info.index);
                         });

} // namespace
} // namespace tav
