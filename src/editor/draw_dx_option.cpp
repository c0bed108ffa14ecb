/*
 * Builds the hanging-line dialog as a grid of three labelled text boxes above OK and Cancel, and
 * checks them in an overridden accept. accept reads each shown box as a whole number, then hands
 * step and width to CheckHangingLines. Any failure shows a message, gives the wrong box the focus
 * and keeps the dialog open. Only after all checks pass are the numbers stored for
 * ShowDrawDxOptions and ShowVerticalLineOptions to read.
 */
#include "editor/draw_dx_option.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/paint/hanging_lines.h"
#include "editor/display_text.h"
#include "editor/int_edit.h"
#include "editor/window_font.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tav {

namespace {

// Refuses the dialog's answer with a message, the box that is wrong taking
// the focus.
bool Refuse(QLineEdit* box, const std::string& why) {
    ShowMsg(why, kCaptionInfo, MB_EXCLAMATION);
    box->setFocus();
    box->selectAll();
    // Returns false so that a caller can return its result directly as a failed read.
    return false;
}

// The whole number in a box, or a refusal naming the text.
bool ReadWhole(QLineEdit* box, int& out) {
    try {
        out = IntOfEdit(box);
        return true;
    } catch (const CoreError& e) {
        // A CoreError from IntOfEdit becomes the message text; any other exception passes through.
        return Refuse(box, e.what());
    }
}

} // namespace

TfrmDrawDxOption::TfrmDrawDxOption(bool withStep, QWidget* parent) : QDialog(parent), withStep_(withStep) {
    setObjectName("frmDrawDxOption");
    setWindowTitle(U("自动吊线分配"));
    SetUiFont(this, 12);
    setFixedSize(290, 194);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 16);
    // Puts a label in column 0 and its box in column 1 of the given row, and returns both so the
    // step row can keep its label for hiding.
    const auto box = [&](int row, const char* label, const char* labelName, const char* name, const char* text) {
        auto* l = new QLabel(U(label));
        l->setObjectName(labelName);
        auto* e = new QLineEdit(U(text));
        e->setObjectName(name);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        return std::pair{l, e};
    };
    edtXpos_ = box(0, "起始坐标:", "Label1", "edtXpos", "0").second;
    QLabel* stepLabel = nullptr;
    std::tie(stepLabel, edtStep_) = box(1, "步进长度:", "Label2", "edtStep", "27");
    edtWidth_ = box(2, "线宽:", "Label3", "edtWidth", "1").second;
    // The hidden row still sits in the grid; accept skips the step box when withStep_ is false.
    stepLabel->setVisible(withStep);
    edtStep_->setVisible(withStep);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(U("确定(&O)"));
    ok->setObjectName("BitBtn3");
    auto* cancel = new QPushButton(U("取消(&C)"));
    cancel->setObjectName("BitBtn4");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    edtXpos_->setFocus();
}

void TfrmDrawDxOption::accept() {
    // step starts at 1, so when the step box is hidden CheckHangingLines judges only the width,
    // and a refusal falls on edtWidth_ because step < 1 is false.
    int start = 0, step = 1, width = 0;
    if (!ReadWhole(edtXpos_, start)) return;
    if (withStep_ && !ReadWhole(edtStep_, step)) return;
    if (!ReadWhole(edtWidth_, width)) return;
    // A step below 1 would never reach the picture's right edge.
    if (const std::string why = CheckHangingLines(step, width); !why.empty()) {
        // The box is chosen by step alone: a step below 1 points at edtStep_, and any other
        // refusal points at edtWidth_.
        Refuse(step < 1 ? edtStep_ : edtWidth_, why);
        return;
    }
    // The members change only here, after every check has passed, so a refused OK leaves the
    // earlier values.
    start_ = start;
    step_ = step;
    width_ = width;
    QDialog::accept();
}

bool ShowDrawDxOptions(int& start, int& step, int& width) {
    TfrmDrawDxOption dlg(true);
    if (dlg.exec() != QDialog::Accepted) return false;
    start = dlg.Start();
    step = dlg.Step();
    width = dlg.Width();
    return true;
}

bool ShowVerticalLineOptions(int& start, int& width) {
    // Step() is not read here; with the box hidden, accept stores a step of 1.
    TfrmDrawDxOption dlg(false);
    if (dlg.exec() != QDialog::Accepted) return false;
    start = dlg.Start();
    width = dlg.Width();
    return true;
}

} // namespace tav
