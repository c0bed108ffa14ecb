#pragma once
// The one main window stand-in of the window tests and benchmarks: a shown
// window with an MDI area, the status panels and colour box it was given,
// the tree nodes it was asked to expand (and select) or collapse, a
// navigator window (shown by the tests that need it), and what
// the thumbnail list asked of it. Its pattern delete takes the answer
// scripted for the question and then deletes the pattern from the library.

#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/editor_frame.h"
#include "editor/image_nav.h"
#include "shell/thumb_frame.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>
#include <utility>
#include <vector>

namespace tav::test {

class FakeFrame : public EditorFrame, public ThumbFrame {
public:
    explicit FakeFrame(QSize size = {1200, 800}) {
        area_ = new QMdiArea;
        // As the main window: the status panels speak of the active child
        // only, which writes them again once it is made active.
        QObject::connect(area_, &QMdiArea::subWindowActivated, area_, [this] { panels.clear(); });
        win_.setCentralWidget(area_);
        win_.resize(size);
        win_.show();
    }
    ~FakeFrame() override { CloseAll(); }

    void SetStatusText(int panel, const QString& text) override { panels[panel] = text; }
    void ShowPointColor(TColor color) override { pointColor = color; }
    void ExpandPatternNode(int pictureId, bool select) override { (select ? selected : expanded).push_back(pictureId); }
    void CollapsePatternNode(int pictureId) override { collapsed.push_back(pictureId); }
    QMdiArea* MdiArea() override { return area_; }
    Bitmap& ClipBitmap() override { return clip_; }
    TfrmImageNav* ImageNav() override { return &nav; }
    // A frame without the imports' pictures and the first exporter: it
    // reads no file, maps no picture and exports nothing (the window tests
    // that need them run in the real main window).
    QString PictureFileFilter() override { return {}; }
    QImage LoadPictureFile(const QString&) override { return {}; }
    bool ShowFilterColor(const QImage&, bool, Bitmap&) override { return false; }
    bool RunFirstExporter(const Bitmap&, ByteBuffer&, std::vector<std::string>&) override { return false; }
    QModelIndex SelectPictureNode(int pictureId) override {
        selectedNodes.push_back(pictureId);
        return {};
    }
    void OpenPattern(int pictureId, int face) override { opened.push_back({pictureId, face}); }
    void OpenExportDoc(int pictureId) override { exported.push_back(pictureId); }
    bool DeletePattern(int pictureId) override {
        deleteAsked.push_back(pictureId);
        return ShowMsg("确定要删除选中的图形吗?", kCaptionInfo, MB_YESNO_QUESTION) == ID_YES &&
               DM.DeletePicture(pictureId);
    }
    void RefreshTree() override { ++treeRefreshes; }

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
    // What the thumbnail list asked: nodes selected, faces opened, exports
    // and deletes asked for, tree rebuilds.
    std::vector<int> selectedNodes, exported, deleteAsked;
    std::vector<std::pair<int, int>> opened;
    int treeRefreshes = 0;
    TfrmImageNav nav;

private:
    QMainWindow win_;
    QMdiArea* area_ = nullptr;
    Bitmap clip_;
};

} // namespace tav::test
