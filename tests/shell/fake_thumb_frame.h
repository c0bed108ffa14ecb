#pragma once
// A stand-in for the main window as the thumbnail list sees it, for the
// list's tests and benchmark: an MDI area in a window of its own, and a
// record of what the list asked of it. Its delete takes the answer
// scripted for the question and then deletes the pattern from the library.

#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "shell/thumb_frame.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <utility>
#include <vector>

namespace tav::test {

class FakeThumbFrame : public ThumbFrame {
public:
    explicit FakeThumbFrame(QSize size = {900, 640}) {
        area_ = new QMdiArea;
        win_.setCentralWidget(area_);
        win_.resize(size);
        win_.show();
    }
    ~FakeThumbFrame() override {
        for (QMdiSubWindow* s : area_->subWindowList()) delete s;
    }
    QMdiArea* MdiArea() override { return area_; }
    void SelectPictureNode(int pictureId) override { selected.push_back(pictureId); }
    void OpenPattern(int pictureId, int face) override { opened.push_back({pictureId, face}); }
    void OpenExportDoc(int pictureId) override { exported.push_back(pictureId); }
    bool DeletePattern(int pictureId) override {
        deleteAsked.push_back(pictureId);
        return ShowMsg("确定要删除选中的图形吗?", kCaptionInfo, MB_YESNO_QUESTION) == ID_YES &&
               DM.DeletePicture(pictureId);
    }
    void RefreshTree() override { ++treeRefreshes; }

    std::vector<int> selected, exported, deleteAsked;
    std::vector<std::pair<int, int>> opened;
    int treeRefreshes = 0;

private:
    QMainWindow win_;
    QMdiArea* area_ = nullptr;
};

} // namespace tav::test
