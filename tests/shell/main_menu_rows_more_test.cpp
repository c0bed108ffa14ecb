// The rows of 视图, 设置, 窗口, 帮助, the recent libraries and the editor's
// 工具(&T) (see main_menu_rows_test.cpp for 文件 and 编辑), and the test that
// runs each row's case and finds a case for every row.
#include "main_menu_rows.h"

#include "core/app/recent_list.h"
#include "core/platform/file_types.h"
#include "core/platform/setup_reader.h"
#include "editor/draw_dx_option.h"
#include "editor/image_nav.h"
#include "editor/resize.h"
#include "editor/u_rotate.h"
#include "shell/filter_color.h"
#include "shell/flash_form.h"
#include "shell/thumb.h"

#include <QLineEdit>
#include <cctype>
#include <set>

namespace tav::test {
namespace {

// Whether the line dialog asks for a step (hanging lines) or not (one
// vertical line).
QString StepShown(TfrmDrawDxOption* d) { return Widget<QLineEdit>(d, "edtStep")->isHidden() ? "no step" : "step"; }
// Labels the colour filter dialog by the mode it came up in, so the rows that open it can be told
// apart.
QString WholePalette(TfrmFilterColor* d) { return d->WholePalette() ? "whole palette" : "special colours"; }

// The rows of the editor's menu whose command opens a dialog: the dialog
// is as look sees it (by default, of class D), and cancelled, it changes
// nothing.
template <class D>
MenuRows::Case EditorDialog(const char* row, bool selection, QString expected = D::staticMetaObject.className(),
                            std::function<QString(D*)> look = nullptr) {
    // Each case starts from the shown window with the editor of a active; selection makes a
    // selection first for rows that act on one.
    return {row, [=](MenuRows& t) {
                t.Start();
                if (selection) MenuRows::Select(t.ed);
                // Read before the row and compared after the dialog is cancelled, so any change to
                // the picture in between fails the case.
                const uint64_t revision = t.ed->Document().Revision();
                // Armed before the row is chosen, since it acts on the next dialog of class D to
                // come.
                const auto seen = CancelNext<D>(look);
                t.ChooseRow(row);
                // seen stays empty if no dialog of class D came, so the case fails with "" against
                // the expected label.
                EXPECT_EQ(*seen, expected);
                EXPECT_EQ(t.ed->Document().Revision(), revision);
            }};
}

// A case for a row that turns the active editor's repeat view to w x h.
MenuRows::Case Repeat(const char* row, int width, int height) {
    // Checks the active editor's document size after the row against the width and height given
    // for that row.
    return {row, [=](MenuRows& t) {
                t.Start();
                t.ChooseRow(row);
                EXPECT_EQ(t.ed->Document().Width(), width);
                EXPECT_EQ(t.ed->Document().Height(), height);
            }};
}

// A case for entry k of the recent libraries: a library listed there
// k-th (the entries before it gone, so blank) opens.
MenuRows::Case Recent(int k) {
    // The row name follows MenuBarRows: menu objectName, "/", entry objectName ending in k.
    const std::string row = "muNearOpenList/pmNearFile" + std::to_string(k);
    return {row, [row, k](MenuRows& t) {
                IniFile ini = ConfigIni();
                std::vector<std::string> list;
                // Entries 1 to k-1 name files never created, so only the k-th exists; for k = 3
                // the list is gone1.mvd, gone2.mvd, other.mvd.
                for (int i = 1; i < k; ++i) list.push_back(t.dir.file("gone" + std::to_string(i) + ".mvd"));
                const std::string other = t.OtherLibrary();
                list.push_back(other);
                // Saved to config.ini before Start, so the list is on disk before the window is
                // shown and the row chosen.
                WriteRecentList(ini, list);
                SaveConfigIni(ini);
                t.Start();
                t.ChooseRow(row);
                // Choosing entry k has to open other.mvd.
                EXPECT_EQ(DM.ProjectFile(), other);
            }};
}

// The geometry of each child window.
std::vector<QRect> Places(TfrmMain& w) {
    // Kept in subWindowList order, which Tiled relies on to compare the first two windows.
    std::vector<QRect> out;
    for (QMdiSubWindow* s : w.MdiArea()->subWindowList()) out.push_back(s->geometry());
    return out;
}

// A case for a row that tiles two windows one above the other (Vertical)
// or side by side (Horizontal).
MenuRows::Case Tiled(const char* row, Qt::Orientation stacking) {
    return {row, [=](MenuRows& t) {
                t.Start();
                // Opens b beside a so there are two windows to tile.
                ASSERT_NE(t.OpenFace(t.b), nullptr);
                t.ChooseRow(row);
                const std::vector<QRect> p = Places(t.w);
                // Vertical: same left edge and the first ends above where the second starts;
                // Horizontal: same top and the first ends left of the second.
                if (stacking == Qt::Vertical) {
                    EXPECT_EQ(p[0].left(), p[1].left());
                    EXPECT_LT(p[0].bottom(), p[1].top());
                } else {
                    EXPECT_EQ(p[0].top(), p[1].top());
                    EXPECT_LT(p[0].right(), p[1].left());
                }
            }};
}

} // namespace

// Cases for the view, settings, windows, help and tool rows plus the recent entries, built on the
// first call into a function-local static, so every caller sees the same list.
const std::vector<MenuRows::Case>& MenuRows::OtherCases() {
    static const std::vector<Case> cases = [] {
        std::vector<Case> c = {
            {"V1/muShowDrawTool", [](MenuRows& t) {
                 t.Start();
                 // The dock's visibility is taken first, so the check holds whether the row shows
                 // or hides it.
                 const bool docks = Widget<QWidget>(t.ed, "dpLeftDock")->isVisible();
                 t.ChooseRow("V1/muShowDrawTool");
                 EXPECT_NE(Widget<QWidget>(t.ed, "dpLeftDock")->isVisible(), docks);
             }},
            {"V1/muShowGrid", [](MenuRows& t) {
                 t.Start();
                 // The grid starts visible, so one choice has to hide it.
                 ASSERT_TRUE(View(t.ed)->gridVisible());
                 t.ChooseRow("V1/muShowGrid");
                 EXPECT_FALSE(View(t.ed)->gridVisible());
             }},
            // Carries a setting's check mark; never shown, no command.
            {"V1/muShowColorPanel", [](MenuRows& t) {
                 t.Start();
                 // Checked without choosing the row: it is hidden and disabled.
                 EXPECT_FALSE(t.Item("muShowColorPanel")->isVisible());
                 EXPECT_FALSE(t.Item("muShowColorPanel")->isEnabled());
             }},
            {"V1/muShowCross", [](MenuRows& t) {
                 t.Start();
                 // The editor's own first state is on: the row is chosen
                 // twice, on then off.
                 t.ChooseRow("V1/muShowCross");
                 EXPECT_TRUE(t.ed->ShowCross());
                 t.ChooseRow("V1/muShowCross");
                 EXPECT_FALSE(t.ed->ShowCross());
             }},
            {"V1/muShowNavWin", [](MenuRows& t) {
                 t.Start();
                 // Same before-and-after comparison as the draw tool row, on the main window's
                 // navigator.
                 const bool shown = t.w.ImageNav()->isVisible();
                 t.ChooseRow("V1/muShowNavWin");
                 EXPECT_NE(t.w.ImageNav()->isVisible(), shown);
             }},
            Repeat("V1/muExportLR", 36, 8),
            Repeat("V1/muExportUD", 12, 24),
            Repeat("V1/muExportAll", 36, 24),
            {"V1/muZoomIn", [](MenuRows& t) {
                 t.Start();
                 // Zoom is compared with its value before the row, not with a fixed number.
                 const double zoom = View(t.ed)->zoom();
                 t.ChooseRow("V1/muZoomIn");
                 EXPECT_GT(View(t.ed)->zoom(), zoom);
             }},
            {"V1/muZoomOut", [](MenuRows& t) {
                 t.Start();
                 const double zoom = View(t.ed)->zoom();
                 t.ChooseRow("V1/muZoomOut");
                 EXPECT_LT(View(t.ed)->zoom(), zoom);
             }},
            {"V1/P2", [](MenuRows& t) {
                 t.Start();
                 t.ChooseRow("V1/P2");
                 // The row has to bring up the thumbnail list as the active child.
                 EXPECT_NE(t.ActiveChild<TfrmThumb>(), nullptr);
             }},
            {"V1/W1", [](MenuRows& t) {
                 t.Start();
                 // With a selection made, W1 opens another editor that becomes active in place of
                 // t.ed; its document width is checked as 4.
                 Select(t.ed);
                 t.ChooseRow("V1/W1");
                 TfrmEditGraph* view = t.ActiveChild<TfrmEditGraph>();
                 ASSERT_TRUE(view && view != t.ed);
                 EXPECT_EQ(view->Document().Width(), 4);
             }},
            {"S1/pmOpenLastProject", [](MenuRows& t) {
                 t.Start();
                 // Requires the setting off at the start; the row has to turn it on.
                 ASSERT_FALSE(ReadSetupBool("AutoLoadLast"));
                 t.ChooseRow("S1/pmOpenLastProject");
                 EXPECT_TRUE(ReadSetupBool("AutoLoadLast"));
             }},
            {"S1/N24", [](MenuRows& t) {
                 t.Start();
                 // Both types are unregistered first so the row has something to do; it has to
                 // register .mvd and .mvk.
                 UnregisterFileType(".mvd", "Morvell.mvd");
                 UnregisterFileType(".mvk", "Morvell.mvk");
                 ASSERT_FALSE(IsFileTypeRegistered(".mvd"));
                 t.ChooseRow("S1/N24");
                 EXPECT_TRUE(IsFileTypeRegistered(".mvd"));
                 EXPECT_TRUE(IsFileTypeRegistered(".mvk"));
             }},
            {"S1/N25", [](MenuRows& t) {
                 t.Start(); // registers the file types that are not yet
                 // Start has registered both, so N25 has registrations to remove.
                 ASSERT_TRUE(IsFileTypeRegistered(".mvd"));
                 ASSERT_TRUE(IsFileTypeRegistered(".mvk"));
                 t.ChooseRow("S1/N25");
                 EXPECT_FALSE(IsFileTypeRegistered(".mvd"));
                 EXPECT_FALSE(IsFileTypeRegistered(".mvk"));
             }},
            {"pmWinodws/muArrange", [](MenuRows& t) {
                 t.Start();
                 // Minimized and moved to the corner, so arranging has to bring it down to the
                 // viewport's bottom edge.
                 t.w.MdiArea()->subWindowList()[0]->showMinimized();
                 t.w.MdiArea()->subWindowList()[0]->move(0, 0);
                 t.ChooseRow("pmWinodws/muArrange");
                 // Along the bottom edge.
                 EXPECT_EQ(Places(t.w)[0].bottom(), t.w.MdiArea()->viewport()->rect().bottom());
             }},
            {"pmWinodws/muCascade", [](MenuRows& t) {
                 t.Start();
                 ASSERT_NE(t.OpenFace(t.b), nullptr);
                 // Both windows stacked at the origin, so cascading has to give them different
                 // top-left corners.
                 for (QMdiSubWindow* s : t.w.MdiArea()->subWindowList()) s->move(0, 0);
                 t.ChooseRow("pmWinodws/muCascade");
                 const std::vector<QRect> p = Places(t.w);
                 EXPECT_NE(p[0].topLeft(), p[1].topLeft());
             }},
            Tiled("pmWinodws/muTitleHorizontal", Qt::Vertical),
            Tiled("pmWinodws/muTitleVertical", Qt::Horizontal),
            {"pmWinodws/muWinClose", [](MenuRows& t) {
                 t.Start();
                 t.ChooseRow("pmWinodws/muWinClose");
                 // Posted deletions are run so the closed window no longer appears in
                 // subWindowList.
                 QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                 EXPECT_TRUE(t.w.MdiArea()->subWindowList().isEmpty());
             }},
            {"pmWinodws/muWinMinimizeAll", [](MenuRows& t) {
                 t.Start();
                 ASSERT_NE(t.OpenFace(t.b), nullptr);
                 // Tiled first so neither window starts out minimized.
                 t.w.MdiArea()->tileSubWindows();
                 t.ChooseRow("pmWinodws/muWinMinimizeAll");
                 for (QMdiSubWindow* s : t.w.MdiArea()->subWindowList()) EXPECT_TRUE(s->isMinimized());
             }},
            // The list of open windows, made as the menu opens, after its
            // separator: the first entry brings the first window forward.
            {"pmWinodws/(open windows)", [](MenuRows& t) {
                 t.Start();
                 ASSERT_NE(t.OpenFace(t.b), nullptr);
                 auto* menu = t.w.findChild<QMenu*>("pmWinodws");
                 // Popped up by hand: these entries are made as the menu opens, so MenuBarRows
                 // never sees them and the cover test adds this row's name itself.
                 menu->popup(t.w.mapToGlobal(QPoint(0, 0)));
                 QStringList listed;
                 QAction* first = nullptr;
                 for (QAction* row : menu->actions())
                     if (row->text().startsWith('&') && row->text().at(1).isDigit()) {
                         listed << row->text();
                         if (!first) first = row;
                     }
                 EXPECT_EQ(listed, (QStringList{"&1 a - 正面", "&2 b - 正面"}));
                 ASSERT_NE(first, nullptr);
                 ClickAt(menu, menu->actionGeometry(first).center());
                 // Clicking the first entry has to leave the editor of a active.
                 EXPECT_EQ(t.ActiveChild<TfrmEditGraph>(), t.ed);
             }},
            {"H1/muHelp", [](MenuRows& t) { t.ChoosesNothing("H1/muHelp"); }},
            {"H1/muUpdate", [](MenuRows& t) {
                 t.Start();
                 t.ChooseRow("H1/muUpdate");
                 // The row has to show a message; its text is checked exactly.
                 ASSERT_FALSE(Ui().shown.empty());
                 EXPECT_EQ(Ui().last().text, "没有设置升级服务器地址!");
             }},
            {"H1/muAbout", [](MenuRows& t) {
                 t.Start();
                 const auto seen = CancelNext<TfrmAboutForm>();
                 t.ChooseRow("H1/muAbout");
                 // The expected name includes the namespace, as metaObject reports the class.
                 EXPECT_EQ(*seen, "tav::TfrmAboutForm");
             }},
            // The editor's shape and copy rows: greyed for good.
            {"tmTools/(greyed)", [](MenuRows& t) {
                 t.Start();
                 int greyed = 0;
                 // Greyed entries are those without an objectName; separators are skipped, and
                 // each greyed entry is clicked to show it does nothing.
                 for (QAction* row : t.ed->FormMenu()->actions()) {
                     if (row->isSeparator() || !row->objectName().isEmpty()) continue;
                     EXPECT_FALSE(row->isEnabled()) << row->text().toStdString();
                     t.ClickRow(t.ed->FormMenu(), row);
                     ++greyed;
                 }
                 // Exactly 18 such entries; the count fails if one is added, removed or given a
                 // name.
                 EXPECT_EQ(greyed, 18);
                 // None of the clicks may modify the picture or show a message.
                 EXPECT_FALSE(t.ed->IsModified());
                 EXPECT_TRUE(Ui().shown.empty());
             }},
            EditorDialog<TfrmDrawDxOption>("tmTools/X1", false, "step", StepShown),
            EditorDialog<TfrmDrawDxOption>("tmTools/V1", false, "no step", StepShown),
            EditorDialog<QFileDialog>("tmTools/tmInsertPicture", true, "OpenPictureDialog1 open", FileDialogKind),
            EditorDialog<QFileDialog>("tmTools/tmExportPicture", false, "SavePictureDialog1 save", FileDialogKind),
            EditorDialog<TfrmResize>("tmTools/S1", false),
            EditorDialog<TfrmFilterColor>("tmTools/F1", false, "whole palette", WholePalette),
            EditorDialog<TfrmFilterColor>("tmTools/A1", true, "whole palette", WholePalette),
            EditorDialog<TfrmRotate>("tmTools/R1", false),
            {"tmTools/N5", [](MenuRows& t) {
                 t.Start();
                 // Pixel(0, 0) takes the line's colour; after N5 that colour has to be at (11, 0)
                 // and no longer at (0, 0).
                 Draw(t.ed); // the line at the left end of the top row
                 const QRgb line = t.Pixel(0, 0);
                 t.ChooseRow("tmTools/N5");
                 EXPECT_EQ(t.Pixel(11, 0), line);
                 EXPECT_NE(t.Pixel(0, 0), line);
             }},
            {"tmTools/N6", [](MenuRows& t) {
                 t.Start();
                 Draw(t.ed);
                 const QRgb line = t.Pixel(0, 0);
                 // As with N5, but the colour has to reach (0, 7) and leave (0, 0).
                 t.ChooseRow("tmTools/N6");
                 EXPECT_EQ(t.Pixel(0, 7), line);
                 EXPECT_NE(t.Pixel(0, 0), line);
             }},
        };
        // Ten recent-entry cases are appended, one for each of pmNearFile1 to pmNearFile10.
        for (int k = 1; k <= 10; ++k) c.push_back(Recent(k));
        return c;
    }();
    return cases;
}

namespace {

// Runs the one case whose row equals the parameter; the return ends the test after it, so only a
// parameter with no case reaches FAIL.
TEST_P(MenuRows, ChoosingTheRowDoesWhatItSays) {
    for (const Case& c : AllCases())
        if (c.row == GetParam()) return c.run(*this);
    FAIL() << "no case for " << GetParam();
}

// The suite's parameters: the row of every case, in AllCases order.
std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (const MenuRows::Case& c : MenuRows::AllCases()) names.push_back(c.row);
    return names;
}

// Each row name becomes a test name with every character that is not a letter or digit replaced by
// '_', e.g. "V1/muShowGrid" becomes "V1_muShowGrid".
INSTANTIATE_TEST_SUITE_P(EveryRow, MenuRows, ::testing::ValuesIn(RowNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             // Cast to unsigned char because std::isalnum is undefined for
                             // negative char values such as bytes of UTF-8 text.
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

using MenuRowsCover = MenuRows;

// Checks both ways: every row in the menu bar, plus the open-windows entry made only when its menu
// opens, has a case, and every case names a row that exists.
TEST_F(MenuRowsCover, EveryRowHasACaseAndEveryCaseARow) {
    Start();
    std::set<std::string> rows;
    for (const auto& [name, row] : MenuBarRows()) rows.insert(name);
    rows.insert("pmWinodws/(open windows)");
    std::set<std::string> cased;
    // insert returns false on a duplicate, which is reported as two cases for one row.
    for (const Case& c : AllCases()) EXPECT_TRUE(cased.insert(c.row).second) << "two cases for " << c.row;
    for (const std::string& r : rows) EXPECT_TRUE(cased.count(r)) << "no case chooses " << r;
    for (const std::string& c : cased) EXPECT_TRUE(rows.count(c)) << "no row " << c;
}

} // namespace
} // namespace tav::test
