#pragma once
// The one main window stand-in of the window tests and benchmarks: a shown
// window with an MDI area, the status panels and colour box it was given,
// and the tree nodes it was asked to expand (and select) or collapse.

#include "editor/editor_frame.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>
#include <vector>

namespace tav::test {

class FakeFrame : public EditorFrame {
public:
    FakeFrame() {
        area_ = new QMdiArea;
        win_.setCentralWidget(area_);
        win_.resize(1200, 800);
        win_.show();
    }
    ~FakeFrame() override { CloseAll(); }

    void SetStatusText(int panel, const QString& text) override { panels[panel] = text; }
    void ShowPointColor(TColor color) override { pointColor = color; }
    void ExpandPatternNode(int pictureId, bool select) override { (select ? selected : expanded).push_back(pictureId); }
    void CollapsePatternNode(int pictureId) override { collapsed.push_back(pictureId); }
    QMdiArea* MdiArea() override { return area_; }
    Bitmap& ClipBitmap() override { return clip_; }

    // Closes every child without questions pending in the script.
    void CloseAll() {
        for (QMdiSubWindow* s : area_->subWindowList()) s->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int ChildCount() const { return int(area_->subWindowList().size()); }

    std::map<int, QString> panels;
    TColor pointColor = 0;
    // Pattern nodes expanded (without and with selecting them) and collapsed.
    std::vector<int> expanded, selected, collapsed;

private:
    QMainWindow win_;
    QMdiArea* area_ = nullptr;
    Bitmap clip_;
};

} // namespace tav::test
