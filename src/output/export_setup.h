#pragma once
// TfrmExportSetup "输出设置": the output settings of one pattern. The
// designer selects rows on the front face, adds them as a range (or moves a
// range there with "替换"), and sets each range's area, positioning, flags
// and selvedge in the grid; "保存" stores the ranges as the pattern's group
// records, which the export window reads. The window owns two documents:
// the front face, on which rows are selected, and the selected rows, shown
// beside the grid.

#include "core/paint/pattern_document.h"
#include "core/pattern/group_def.h"
#include "core/pattern/group_ranges.h"
#include "editor/child_window.h"

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tav {

class ChildFrame;
class PixelView;

class TfrmExportSetup : public QWidget, private PatternDocumentObserver {
    Q_OBJECT
public:
    TfrmExportSetup(ChildFrame& frame, int pictureId, QWidget* parent = nullptr);

    int PictureId() const { return pictureId_; }
    bool IsModified() const { return modified_; }
    // Reads the grid back and stores the records. False when a grid text is
    // refused or the library cannot store them; both are reported, and the
    // window then stays modified.
    bool SaveGroups();
    // Replaces the records by the pattern's stored ones (errors let through).
    void LoadGroups();
    void FillGroupGrid();
    // The grid rows as the designer left them.
    std::vector<TGroupGridRow> GridRows() const;
    const std::vector<TGroupDef>& Groups() const { return groups_; }

    PixelView* ImageView() const { return ImageView_; }
    // The front face, with the selected rows as its selection.
    PatternDocument& Face() { return face_; }
    QTableWidget* Grid() const { return grGroup_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend TfrmExportSetup* OpenExportSetup(ChildFrame& frame, int pictureId);
    // Handlers, connected through ConnectCommand (editor/child_window.h).
    void SpeedButton1Click();   // "添加 >>"
    void SpeedButton2Click();   // "替换"
    // 删除 in a grid row: that range removed.
    void grGroupButtonClick(int row);
    // A click in a grid row: its range becomes the selection on the face.
    void grGroupClickCell(int row);
    // The selected rows shown beside the grid, with their numbers and size.
    void ImageViewSelectionChanging();
    // The pointer's column and row (from 1) shown in lbPos.
    void ImageViewMouseMove(QPoint pt);
    // Activation: the pattern's tree node expanded and selected.
    void FormActivate();
    // The window's command entry: ends a drag of the view, then runs the
    // command under RunGuarded.
    CommandRunner Runner();
    // Selections count as whole rows (整行选择).
    void selectionChanged(bool finished) override;
    // Reads the grid back into the records; false (and nothing changed)
    // after telling the user when a text is refused.
    bool ReadGroupGrid();
    bool SelectedRows(int& top, int& bottom) const;
    void SetModified() { modified_ = true; }

    ChildFrame& frame_;
    int pictureId_;
    PatternDocument face_;
    PatternDocument selectedRows_;
    std::vector<TGroupDef> groups_;
    bool modified_ = false;
    bool filling_ = false;

    PixelView* ImageView_ = nullptr;
    PixelView* ImageEnView1_ = nullptr;
    QLabel* lbPos_ = nullptr;
    QLabel* lbSelectInfo_ = nullptr;
    QTableWidget* grGroup_ = nullptr;
    QPushButton* SpeedButton1_ = nullptr;
    QPushButton* SpeedButton2_ = nullptr;
};

// Opens the output settings of a pattern: nothing (and no message) when its
// front face does not load. Each call opens a new window.
TfrmExportSetup* OpenExportSetup(ChildFrame& frame, int pictureId);

} // namespace tav
