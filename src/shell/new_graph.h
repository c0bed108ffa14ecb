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
    QLineEdit* edName;
    QSpinBox* Edit_Col; // width
    QSpinBox* Edit_Row; // height
    bool result = false;
private:
    // 确定: result set, the dialog accepted.
    void BitBtn1Click();
};

// Runs the dialog with the width and height preset; copies the boxes back
// into name, height and width whatever closed it, and returns true only
// when "确定" was pressed. The name given is not shown.
bool ShowNewGraphDialog(QString& name, int& height, int& width);

} // namespace tav
