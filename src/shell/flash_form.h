#pragma once
// The splash window TfrmLoginFace and the about box TfrmAboutForm: the
// program's picture "FLASH_IMAGE" with the maker's contact lines over it.
// The splash closes itself 3000 ms after it is shown; the about box closes
// when its picture is clicked.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace tav {

// The window both share: picture, contact memo, web label, notice label.
class FaceWindow : public QDialog {
    Q_OBJECT
public:
    // memoHeight, webTop and noticeTop differ between the two windows.
    FaceWindow(QWidget* parent, int memoHeight, int webTop, int noticeTop);

protected:
    QLabel* imgFace_ = nullptr; // the about box closes on a click on it

private:
    QPlainTextEdit* memAddress_ = nullptr;
    QLabel* lbWeb_ = nullptr;
    QLabel* lbNotice_ = nullptr;
};

class TfrmLoginFace : public FaceWindow {
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;
    explicit TfrmLoginFace(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTimer* timer1_ = nullptr;
};

class TfrmAboutForm : public FaceWindow {
    Q_OBJECT
public:
    explicit TfrmAboutForm(QWidget* parent = nullptr);
    // Shows the box modally; true when it was closed by a click on the picture.
    bool Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool clicked_ = false;
};

// Shows the splash modally until it closes itself.
void ShowSplash();
// Shows the about box; see TfrmAboutForm::Execute.
bool ShowAboutBox(QWidget* parent);

} // namespace tav
