#pragma once
// An editor on a large face as the window benchmarks drive it: opened from
// a library in the stand-in main window, its commands given with the
// buttons, dialogs, mouse and keys as the designer gives them, and each
// step timed from the input to the window repainted with its status
// counted, with the longest stretch the window's thread spent away from
// its event loop meanwhile (what the designer feels as a dead window).

#include "core/library/tdm.h"
#include "editor/edit_graph.h"
#include "editor/pixel_view.h"
#include "editor/resize.h"
#include "editor/u_rotate.h"
#include "editor/view_mouse.h"
#include "support/editor_widgets.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"
#include "loop_watch.h"
#include "timing.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tav::bench {

// The time of a step and its longest busy stretch, in seconds.
struct StepFigures {
    double seconds = 1e300;
    double busy = 1e300;
    // Keeps the better of each (the slower runs measure the machine).
    void Best(const StepFigures& o) {
        seconds = std::min(seconds, o.seconds);
        busy = std::min(busy, o.busy);
    }
};

// Gives the input (a click, a key, a drag) and lets the window repaint and
// count what the status bar shows; the figures of the whole.
inline StepFigures TimeStep(const std::function<void()>& input) {
    LoopWatch watch;
    QApplication::processEvents();
    watch.Reset();
    const Clock::time_point t0 = Clock::now();
    input();
    // Twice: what the first pass posts (the colour count after a change)
    // runs in the second.
    QApplication::processEvents();
    QApplication::processEvents();
    return {SecondsSince(t0), watch.LongestSeconds()};
}

// A face stored in a library and open in an editor of the stand-in frame,
// the whole face fitted into the view.
class EditorOnFace {
public:
    explicit EditorOnFace(const Bitmap& face) {
        frame_.MdiArea()->window()->resize(1280, 900);
        const int id = lib_.AddPattern("bench", face);
        auto b = std::make_shared<Bitmap>();
        if (!DM.LoadFace(id, false, *b)) throw std::runtime_error("cannot load the face");
        ed_ = OpenPatternEditor(&frame_, id, 0, std::move(b), false);
        if (!ed_) throw std::runtime_error("the face did not open");
        QApplication::processEvents();
    }
    ~EditorOnFace() {
        ed_->Document().MarkStored();
        delete ed_->parentWidget();
    }
    EditorOnFace(const EditorOnFace&) = delete;
    EditorOnFace& operator=(const EditorOnFace&) = delete;

    TfrmEditGraph* Editor() const { return ed_; }
    PixelView& View() const { return *test::View(ed_); }
    PatternDocument& Document() const { return ed_->Document(); }

    // A click on a button of the right tool bar.
    void Press(const char* name) const {
        auto* bar = test::Widget<QToolBar>(ed_, "tbEditSetBar");
        auto* a = bar->findChild<QAction*>(name);
        if (!a) throw std::runtime_error(std::string("no button ") + name);
        QWidget* button = bar->widgetForAction(a);
        test::ClickAt(button, button->rect().center());
    }
    // The rotation dialog opened with its button, the angle typed and OK
    // pressed.
    void Rotate(int degrees) const {
        test::OnNextModalOf<TfrmRotate>([degrees](TfrmRotate* d) {
            auto* angle = d->findChild<QSpinBox*>("Edit1");
            test::Key(angle, Qt::Key_A, Qt::ControlModifier);
            test::Type(angle, QString::number(degrees));
            auto* ok = d->findChild<QPushButton*>("Button1");
            test::ClickAt(ok, {5, 5});
        });
        Press("btRotation");
    }
    // The size dialog opened with its button, the picture scaled to width x
    // height and OK pressed.
    void Scale(int width, int height) const {
        test::OnNextModalOf<TfrmResize>([width, height](TfrmResize* d) {
            test::Click(d->findChild<QCheckBox*>("cbZoom"));
            for (auto [name, value] : {std::pair{"edtWidth", width}, {"edtHeight", height}}) {
                auto* edit = d->findChild<QLineEdit*>(name);
                test::Key(edit, Qt::Key_A, Qt::ControlModifier);
                test::Type(edit, QString::number(value));
            }
            auto* ok = d->findChild<QPushButton*>("BitBtn1");
            test::ClickAt(ok, {5, 5});
        });
        Press("btReSize");
    }
    // Ctrl+Z and Ctrl+R on the view.
    void Undo() const { test::Key(View().viewport(), Qt::Key_Z, Qt::ControlModifier); }
    void Redo() const { test::Key(View().viewport(), Qt::Key_R, Qt::ControlModifier); }

private:
    test::LibraryFixture lib_;
    test::FakeFrame frame_;
    TfrmEditGraph* ed_ = nullptr;
};

} // namespace tav::bench
