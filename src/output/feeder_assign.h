#pragma once
// TfrmFeederAssign "喂纱器分配": a child window that lays out, for one
// pattern, 48 feeders (路) with a type each against four groups of six
// finger columns A to F, each finger cell holding the index of one of the
// colours the pattern's front face uses (drawn as that colour). The table
// lives only in the window: nothing fills it from the library, and its
// save stores nothing.

#include "core/codec/bitmap.h"
#include "core/library/tdm.h"

#include <QWidget>
#include <string>
#include <vector>

class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tav {

class ChildFrame;

class TfrmFeederAssign : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFeederAssign(QWidget* parent = nullptr);

    // Takes the pattern's front face; lists its colours, reads its feeder
    // records and lays out the table. Always true.
    bool LoadData(int pictureId, Bitmap face);
    QTableWidget* Grid() const { return grCtrGrid_; }
    const std::vector<std::string>& ColorList() const { return colorList_; }

private:
    // Handlers, connected through ConnectCommand (editor/child_window.h).
    // "保存(&S)": hands the feeder records to the library, which keeps
    // nothing; the window stays open.
    void BitBtn1Click();

    void InitGrid();

    std::vector<std::string> colorList_;
    int pictureId_ = -1;
    Bitmap faceBitmap_;
    std::vector<TFeederAssign> feederList_;
    QTableWidget* grCtrGrid_ = nullptr;
    QSpinBox* AdvSpinEdit1_ = nullptr; // 总路数
    QSpinBox* AdvSpinEdit2_ = nullptr; // 手指指数
    QPushButton* BitBtn1_ = nullptr;   // 保存(&S)
    QPushButton* BitBtn2_ = nullptr;   // 取消(&C)
};

// Opens the feeder assignment window of a pattern in the frame's child
// area; nothing (nullptr) when the pattern has no front face.
TfrmFeederAssign* OpenFeederAssign(ChildFrame& frame, int pictureId);

} // namespace tav
