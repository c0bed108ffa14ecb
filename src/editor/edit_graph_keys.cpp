// The pattern editor's keys and view options: the key table, the rulers
// beside the view, the tool bar docks and full screen.
#include "editor/edit_graph.h"

#include "core/paint/ruler.h"
#include "core/paint/zoom.h"
#include "editor/form_key_preview.h"
#include "editor/full_screen.h"
#include "editor/pixel_view.h"
#include "editor/ruler_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tav {

// Keys the main window's menus take as their shortcuts (Ctrl+S, Ctrl+Z...)
// never reach the table while those menus hold them; Ctrl with any other
// letter acts as the letter alone. Every key's command goes through the
// command entry; Esc ends what is in progress by taking it back.
bool TfrmEditGraph::FormKeyDown(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    std::function<void()> command;
    switch (key) {
    case Qt::Key_Escape:
        RunGuarded([this] {
            ImageView_->endDrag();
            tools_.Escape();
        });
        emit stateChanged();
        return true;
    case Qt::Key_Insert: command = [this] { InsertBySelection(); }; break;
    case Qt::Key_Delete: command = [this] { ClearSelection(); }; break;
    case Qt::Key_A:
        // Ctrl+A belongs to the main window (全部保存).
        if (ctrl) return false;
        command = [this] { SelectSelectionRect(); };
        break;
    case Qt::Key_C:
        if (ctrl) command = [this] { CopySelection(); };
        else command = [this] { TogglePalettePanel(); };
        break;
    case Qt::Key_G: command = [this] { ToggleRepeatView(true, true); }; break;
    case Qt::Key_R:
        if (ctrl) command = [this] { doc_.Redo(); };
        else command = [this] { ToggleRulers(); };
        break;
    case Qt::Key_S:
        if (!ctrl) return false;
        SaveOrReport(); // a command entry of its own
        return true;
    case Qt::Key_T: command = [this] { ToggleToolbars(); }; break;
    case Qt::Key_V:
        if (!ctrl) return false;
        command = [this] { Paste(); };
        break;
    case Qt::Key_X:
        if (ctrl) command = [this] { CutSelection(); };
        else command = [this] { ToggleRepeatView(true, false); };
        break;
    case Qt::Key_Y: command = [this] { ToggleRepeatView(false, true); }; break;
    case Qt::Key_Z:
        if (!ctrl) return false;
        command = [this] { doc_.Undo(); };
        break;
    // Zooming and scrolling change the view, not the picture: a drag goes
    // on across them.
    case Qt::Key_F5: ImageView_->setZoom(ZoomAddTen(ImageView_->zoom())); return true;
    case Qt::Key_F6: ImageView_->setZoom(ZoomSubtractTen(ImageView_->zoom())); return true;
    case Qt::Key_F11: command = [this] { ToggleFullScreen(); }; break;
    default: return ZoomScrollKey(*ImageView_, key, mods);
    }
    Run(command);
    return true;
}

// --- view options --------------------------------------------------------------

void TfrmEditGraph::ToggleRulers() {
    HorizRulerPanel_->setVisible(!HorizRulerPanel_->isVisible());
    VertRuler_->setVisible(HorizRulerPanel_->isVisible());
}

void TfrmEditGraph::ToggleToolbars() {
    dpLeftDock_->setVisible(!dpLeftDock_->isVisible());
    dpRightDock_->setVisible(dpLeftDock_->isVisible());
}

void TfrmEditGraph::ToggleFullScreen() {
    fullScreen_->Toggle();
    SelectTool(ToolArrow);
    ImageView_->setFocus();
}

void TfrmEditGraph::TogglePalettePanel() { pnColor_->setVisible(!pnColor_->isVisible()); }

bool TfrmEditGraph::IsFullScreen() const { return fullScreen_->IsOn(); }

// --- rulers ----------------------------------------------------------------------

QWidget* TfrmEditGraph::BuildRulers() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel3");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    HorizRulerPanel_ = new QWidget;
    HorizRulerPanel_->setObjectName("HorizRulerPanel");
    HorizRulerPanel_->setFixedHeight(RulerBar::kThickness + 1);
    auto* top = new QHBoxLayout(HorizRulerPanel_);
    top->setContentsMargins(0, 0, 0, 1);
    top->setSpacing(0);
    // The blank corner above the vertical ruler.
    top->addSpacing(RulerBar::kThickness);
    HorizRuler_ = new RulerBar(Qt::Horizontal);
    HorizRuler_->setObjectName("HorizRuler");
    top->addWidget(HorizRuler_, 1);
    column->addWidget(HorizRulerPanel_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    VertRuler_ = new RulerBar(Qt::Vertical);
    VertRuler_->setObjectName("VertRuler");
    row->addWidget(VertRuler_);
    row->addWidget(ImageView_, 1);
    column->addLayout(row, 1);
    return panel;
}

void TfrmEditGraph::ImageViewViewChange() {
    const double zoom = ImageView_->zoom();
    const QPoint scroll = ImageView_->scrollOffset(), margin = ImageView_->margin();
    const RulerSpacing spacing = RulerSpacingForZoom(zoom);
    HorizRuler_->SetView(RulerViewPosition(scroll.x(), margin.x(), zoom), zoom / 100, spacing);
    VertRuler_->SetView(RulerViewPosition(scroll.y(), margin.y(), zoom), zoom / 100, spacing);
}

} // namespace tav
