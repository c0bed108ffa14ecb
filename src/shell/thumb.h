#pragma once
// TfrmThumb "图形列表": every pattern of the open library that is not in the
// recycle bin as a thumbnail of its front face, with its stored size drawn
// on it ("%d X %d") and its name below. Selecting a thumbnail selects the
// pattern in the library tree; the pop-up menu edits, exports, saves as a
// BMP file, deletes, and reloads the list.
//
// Opened by OpenThumbList as a maximised child window of the frame, which
// it reaches through ThumbFrame; it frees itself when closed. A fill lists
// every pattern with its name and size at once; the pictures follow as the
// pool's threads make them (ThumbFill), those in view first, following the
// scroll, and the window takes them in batches between its events, so the
// program stays usable while a large library fills; a pattern whose face
// cannot be read leaves the list when its turn comes. While it fills,
// "编辑图形" (and the double-click), "导出分解图" and "删除图形" are
// ignored; at its end the first thumbnail is selected, unless the designer
// chose a thumbnail or a node of the tree meanwhile, and the view stays
// where it is; "刷新列表" starts the fill over rather than a second one;
// closing the window or the library ends the fill, the patterns not reached
// yet staying listed without a picture.

#include "core/app/thumb_list.h"

#include <QWidget>
#include <memory>

class QAction;
class QListView;
class QMenu;

namespace tav {

class ThumbFrame;
class ThumbModel;

class TfrmThumb : public QWidget {
    Q_OBJECT
public:
    // The side of the square a thumbnail is fitted into, in pixels.
    static constexpr int kThumbBox = 100;

    explicit TfrmThumb(ThumbFrame& frame, QWidget* parent = nullptr);

    // (Re)fills the list from the open library. Without a library the list
    // keeps what it shows. During a fill the fill starts over.
    void RefreshList();
    // True from the start of a fill until its last thumbnail is listed.
    bool IsBusy() const { return fill_ != nullptr; }
    // The picture id of the thumbnail at index, -1 for an index without one.
    int Tag(int index) const;
    int Count() const;
    // The pattern the last command acted on (-1 before any).
    int CurrentId() const { return currentId_; }
    // The tree's selection moved to a node of the pattern (-1: a node of
    // none): its thumbnail becomes the selected one, or none is selected
    // when it is not listed. The tree is not told back. During a fill this
    // is the designer's choice, which the fill's end keeps.
    void FollowTree(int pictureId);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Handlers, named as the window's events and menu items, connected
    // through ConnectCommand (editor/child_window.h). The selection moving
    // to the thumbnail at index:
    void ImageEnMView1ImageSelect(int index);
    void ImageEnMView1DblClick(); // a double-click and 编辑图形: the front face in an editor
    void N2Click();               // 导出分解图: the pattern's export window
    void N3Click();               // 删除图形: the tree's delete of the pattern
    void N5Click();               // 导出图片: the front face as a BMP file
    void N6Click();               // 刷新列表: the list filled again
    // The tag of the selected thumbnail (-1 for none).
    int SelectedTag() const;
    // Takes the next batch of thumbnails the fill has made; ends the fill
    // after the last.
    void FillStep();
    void EndFill();
    // Tells the fill which patterns are in view.
    void FollowView();
    void ShowThumbnail(ThumbEntry& entry);
    // Enables the menu's items for what can run now.
    void UpdateMenu();

    ThumbFrame& frame_;
    QListView* ImageEnMView1_ = nullptr;
    ThumbModel* model_ = nullptr;
    QMenu* AdvPopupMenu1_ = nullptr;
    int currentId_ = -1;
    bool followingTree_ = false;
    // The selection moved during the fill in progress (a card chosen, or
    // the tree's selection followed): the fill's end leaves it be.
    bool chosenDuringFill_ = false;
    // The fill in progress; the model's rows are its patterns, in its order.
    std::unique_ptr<ThumbFill> fill_;
    QAction* N1_ = nullptr;
    QAction* N2_ = nullptr;
    QAction* N3_ = nullptr;
    QAction* N5_ = nullptr;
    QAction* N6_ = nullptr;
};

// Opens a new thumbnail list in the frame, fills it and shows it; every
// call opens one more list.
TfrmThumb* OpenThumbList(ThumbFrame& frame);

} // namespace tav
