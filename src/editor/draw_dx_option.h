#pragma once
// TfrmDrawDxOption: the dialog "自动吊线分配" that asks where hanging lines
// (吊线) go: the start column, the step between lines and the line width;
// asking for one vertical line it hides the step. "确定(&O)" closes it only
// when every box it shows holds a whole number and step and width are at
// least 1; otherwise a message says what is wrong and the box keeps the
// focus. Created for one question by ShowDrawDxOptions or
// ShowVerticalLineOptions and freed after it.

#include <QDialog>

class QLineEdit;

namespace tav {

class TfrmDrawDxOption : public QDialog {
    Q_OBJECT
public:
    // withStep false: the step box and its label are hidden.
    explicit TfrmDrawDxOption(bool withStep, QWidget* parent = nullptr);

    // The boxes' numbers; meaningful once the dialog was accepted.
    int Start() const { return start_; }
    int Step() const { return step_; }
    int Width() const { return width_; }

    void accept() override;

private:
    QLineEdit* edtXpos_ = nullptr;
    QLineEdit* edtStep_ = nullptr;
    QLineEdit* edtWidth_ = nullptr;
    bool withStep_;
    int start_ = 0, step_ = 27, width_ = 1;
};

// Asks for hanging lines: true on OK with the three numbers set.
bool ShowDrawDxOptions(int& start, int& step, int& width);
// Asks for one vertical line: true on OK with its column and width set.
bool ShowVerticalLineOptions(int& start, int& width);

} // namespace tav
