#pragma once
// The fixture of the test over every menu row (main_menu_rows_test.cpp,
// main_menu_rows_more_test.cpp): the frame's window with its library of
// patterns "a" and "b", shown with an editor of "a" active on request, the
// rows of its menu bar by name, and the cases, one per row, by menu.

#include "main_frame_fixture.h"

#include <QClipboard>
#include <QFileDialog>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tav::test {

// The next dialog of class D is cancelled; the text left says what look
// saw of it (by default the dialog's class), "" while none has come.
template <class D>
std::shared_ptr<QString> CancelNext(std::function<QString(D*)> look = nullptr) {
    auto seen = std::make_shared<QString>();
    OnNextModalOf<D>([seen, look](D* d) {
        *seen = look ? look(d) : QString(d->metaObject()->className());
        d->reject();
    });
    return seen;
}
// A file dialog as look sees it: its objectName, and whether it saves.
inline QString FileDialogKind(QFileDialog* d) {
    return d->objectName() + (d->acceptMode() == QFileDialog::AcceptSave ? " save" : " open");
}

class MenuRows : public Frame, public ::testing::WithParamInterface<std::string> {
public:
    // What the cases use of the frame's fixture.
    using Frame::a;
    using Frame::b;
    using Frame::Draw;
    using Frame::Item;
    using Frame::OpenFace;
    using Frame::Select;
    using Frame::w;
    using ShellTest::dir;

    // A row's case: it sets up what the row needs, chooses the row and
    // checks what the row did.
    struct Case {
        std::string row;
        std::function<void(MenuRows&)> run;
    };
    // The cases of each menu, and all of them.
    static const std::vector<Case>& FileCases();
    static const std::vector<Case>& EditCases();
    static const std::vector<Case>& OtherCases();
    static std::vector<Case> AllCases() {
        std::vector<Case> all;
        for (const auto* cases : {&FileCases(), &EditCases(), &OtherCases()})
            all.insert(all.end(), cases->begin(), cases->end());
        return all;
    }

    // The window shown, the editor of "a" opened and active.
    void Start() {
        ShowActive();
        ed = OpenFace(a);
        ASSERT_NE(ed, nullptr);
        Idle();
    }

    // Each row of the menus of the menu bar (and their sub-menus) by its
    // name: the menu's objectName, "/", the row's objectName, "(greyed)"
    // for the greyed rows without one (they have no command).
    std::map<std::string, std::pair<QMenu*, QAction*>> MenuBarRows() {
        std::map<std::string, std::pair<QMenu*, QAction*>> rows;
        for (QAction* top : w.menuBar()->actions())
            if (top->menu()) Collect(top->menu(), rows);
        return rows;
    }
    // Chooses the row named so as the designer does: its menu opened, the
    // row clicked; then lets the queued work run.
    void ChooseRow(const std::string& name) {
        const auto rows = MenuBarRows();
        const auto row = rows.find(name);
        ASSERT_NE(row, rows.end()) << name;
        ClickRow(row->second.first, row->second.second);
    }
    // Clicks row of menu, the menu opened first.
    void ClickRow(QMenu* menu, QAction* row) {
        menu->popup(w.mapToGlobal(QPoint(0, 0)));
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        ClickAt(menu, menu->actionGeometry(row).center());
        // A greyed row leaves the menu open.
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
        Settle();
    }
    // A row with no command: choosing it opens no dialog, says nothing and
    // changes neither the windows nor the library.
    void ChoosesNothing(const std::string& name) {
        Start();
        const qsizetype windows = w.MdiArea()->subWindowList().size();
        const uint64_t revision = ed->Document().Revision();
        NoDialogExpected none;
        ChooseRow(name);
        EXPECT_FALSE(none.Shown()) << name;
        EXPECT_TRUE(Ui().shown.empty()) << name;
        EXPECT_EQ(w.MdiArea()->subWindowList().size(), windows) << name;
        EXPECT_EQ(ed->Document().Revision(), revision) << name;
        EXPECT_TRUE(DM.IsProjectOpen()) << name;
    }

    template <class W>
    W* ActiveChild() {
        QMdiSubWindow* sub = w.MdiArea()->activeSubWindow();
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    // The active editor's picture as seen at (x, y), as RGB.
    QRgb Pixel(int x, int y) { return ed->Document().Pixel(x, y) | 0xFF000000u; }
    // A copy of a file of tests/data in the test's folder, named name.
    std::string Data(const std::string& from, const std::string& name) {
        const std::string p = dir.file(name);
        std::filesystem::copy_file(TestDataPath(from), p);
        return p;
    }
    // Another library, empty.
    std::string OtherLibrary(const char* name = "other.mvd") {
        const std::string p = dir.file(name);
        CopyTemplateLibrary(p);
        return p;
    }

    TfrmEditGraph* ed = nullptr;

private:
    static void Collect(QMenu* menu, std::map<std::string, std::pair<QMenu*, QAction*>>& rows) {
        for (QAction* row : menu->actions()) {
            if (row->isSeparator()) continue;
            if (row->menu()) {
                Collect(row->menu(), rows);
                continue;
            }
            const QString name = row->objectName().isEmpty() && !row->isEnabled() ? "(greyed)" : row->objectName();
            rows[menu->objectName().toStdString() + "/" + name.toStdString()] = {menu, row};
        }
    }
};

} // namespace tav::test
