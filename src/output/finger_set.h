#pragma once
// TfrmFingerSet "颜色分配表": assigns yarn-changing fingers to the yarn
// colours of a picture, either one finger number per colour or any of the
// fingers A to F per colour. ShowFingerSet runs it modally over the core's
// TFingerSet; every click in its grid goes straight back into the set.

#include "core/machine/finger_set.h"

#include <QDialog>
#include <array>

class QTableWidget;
class QPushButton;

namespace tav {

class TfrmFingerSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFingerSet(TFingerSet set, QWidget* parent = nullptr);
    const TFingerSet& Set() const { return set_; }
    QTableWidget* Grid() const { return grCtrGrid_; }

private:
    void FillFingerGrid();

    TFingerSet set_;
    QTableWidget* grCtrGrid_ = nullptr;
    QPushButton* BitBtn3_ = nullptr; // 确定(&O)
    QPushButton* BitBtn4_ = nullptr; // 取消(&C)
};

// Runs the dialog over picture: finger numbers when mode is not 0, else
// fingers A to F. On OK the 64 entries become the finger entries of the
// picture's yarn colours (zeros after them) and the colour count is
// returned; on Cancel, without a picture, or after refusing a picture of
// more than 64 yarn colours (a message), 0 with entries untouched.
int ShowFingerSet(int mode, const Bitmap* picture, std::array<uint8_t, kFingerEntries>& entries,
                  QWidget* parent = nullptr);

} // namespace tav
