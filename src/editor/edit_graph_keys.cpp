// The pattern editor's keys and view options: the key table, the rulers
// beside the view, the tool bar docks and full screen.
#include "editor/edit_graph.h"

#include "core/paint/ruler.h"
#include "core/paint/zoom.h"
#include "editor/form_key_preview.h"
#include "editor/full_screen.h"
#include "editor/ruler_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tav {

// Keys the main window's menus take as their shortcuts (Ctrl+S, Ctrl+Z...)
// never reach the table while those menus hold them; Ctrl with any other
// letter acts as the letter alone.
bool TfrmEditGraph::FormKeyDown(QKeyEvent* e) {
    if (ZoomScrollKey(*ImageView, e->key(), e->modifiers())) return true;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (drawing_) {
            RestoreShapeArea();
            drawing_ = false;
            stroke_.reset();
        }
        SelectTool(ToolArrow);
        return true;
    case Qt::Key_Insert: InsertBySelection(); return true;
    case Qt::Key_Delete: ClearSelection(); return true;
    case Qt::Key_A:
        // Ctrl+A belongs to the main window (全部保存).
        if (ctrl) return false;
        SelectSelectionRect();
        return true;
    case Qt::Key_C:
        if (ctrl) CopySelection();
        else TogglePalettePanel();
        return true;
    case Qt::Key_G: ToggleRepeatView(true, true); return true;
    case Qt::Key_R:
        if (ctrl) Redo();
        else ToggleRulers();
        return true;
    case Qt::Key_S:
        if (ctrl && !readOnly_ && pictureId_ >= 0) SaveOrReport();
        return ctrl;
    case Qt::Key_T: ToggleToolbars(); return true;
    case Qt::Key_V:
        if (ctrl) Paste();
        return ctrl;
    case Qt::Key_X:
        if (ctrl) CutSelection();
        else ToggleRepeatView(true, false);
        return true;
    case Qt::Key_Y: ToggleRepeatView(false, true); return true;
    case Qt::Key_Z:
        if (ctrl) Undo();
        return ctrl;
    case Qt::Key_F5: ImageView->setZoom(ZoomAddTen(ImageView->zoom())); return true;
    case Qt::Key_F6: ImageView->setZoom(ZoomSubtractTen(ImageView->zoom())); return true;
    case Qt::Key_F11: ToggleFullScreen(); return true;
    default: return false;
    }
}

// --- view options --------------------------------------------------------------

void TfrmEditGraph::ToggleRulers() {
    HorizRulerPanel->setVisible(!HorizRulerPanel->isVisible());
    VertRuler->setVisible(HorizRulerPanel->isVisible());
}

void TfrmEditGraph::ToggleToolbars() {
    dpLeftDock->setVisible(!dpLeftDock->isVisible());
    dpRightDock->setVisible(dpLeftDock->isVisible());
}

void TfrmEditGraph::ToggleFullScreen() {
    fullScreen_->Toggle();
    SelectTool(ToolArrow);
    ImageView->setFocus();
}

bool TfrmEditGraph::IsFullScreen() const { return fullScreen_->IsOn(); }

// --- rulers ----------------------------------------------------------------------

QWidget* TfrmEditGraph::BuildRulers() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel3");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    HorizRulerPanel = new QWidget;
    HorizRulerPanel->setObjectName("HorizRulerPanel");
    HorizRulerPanel->setFixedHeight(RulerBar::kThickness + 1);
    auto* top = new QHBoxLayout(HorizRulerPanel);
    top->setContentsMargins(0, 0, 0, 1);
    top->setSpacing(0);
    // The blank corner above the vertical ruler.
    top->addSpacing(RulerBar::kThickness);
    HorizRuler = new RulerBar(Qt::Horizontal);
    HorizRuler->setObjectName("HorizRuler");
    top->addWidget(HorizRuler, 1);
    column->addWidget(HorizRulerPanel);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    VertRuler = new RulerBar(Qt::Vertical);
    VertRuler->setObjectName("VertRuler");
    row->addWidget(VertRuler);
    row->addWidget(ImageView, 1);
    column->addLayout(row, 1);
    return panel;
}

void TfrmEditGraph::ImageViewViewChange() {
    const double zoom = ImageView->zoom();
    const QPoint scroll = ImageView->scrollOffset(), margin = ImageView->margin();
    const RulerSpacing spacing = RulerSpacingForZoom(zoom);
    HorizRuler->SetView(RulerViewPosition(scroll.x(), margin.x(), zoom), zoom / 100, spacing);
    VertRuler->SetView(RulerViewPosition(scroll.y(), margin.y(), zoom), zoom / 100, spacing);
}

} // namespace tav
