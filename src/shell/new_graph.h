#pragma once
// TfrmNewGraphEdit: the new-pattern dialog "新建图形": a name (always
// starting as "新花型"), a width and a height.

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace tav {

class TfrmNewGraphEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewGraphEdit(QWidget* parent = nullptr);

    // The boxes: the pattern's name, width and height.
    void SetPatternSize(int width, int height);
    QString PatternName() const;
    int PatternWidth() const;
    int PatternHeight() const;
    // True once "确定" was pressed.
    bool Confirmed() const { return result_; }

private:
    // 确定: result_ set, the dialog accepted.
    void BitBtn1Click();

    QLineEdit* edName_ = nullptr;
    QSpinBox* Edit_Col_ = nullptr; // width
    QSpinBox* Edit_Row_ = nullptr; // height
    bool result_ = false;
};

// Runs the dialog with the width and height preset; copies the boxes back
// into name, height and width whatever closed it, and returns true only
// when "确定" was pressed. The name given is not shown.
bool ShowNewGraphDialog(QString& name, int& height, int& width);

} // namespace tav
