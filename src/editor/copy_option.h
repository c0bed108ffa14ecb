#pragma once
// TfrmCopyOption: the paste dialog, captioned "复制全部" when the paste asks
// it: how the clipboard's picture combines with the selection (全部复制,
// 复制指定颜色外的其他色, 复制到指定颜色的区域) and the key colour, picked
// from eight swatches of the first special colours. ShowCopyOptions runs
// it.

#include <QDialog>
#include <QRgb>
#include <array>

class QFrame;
class QLabel;
class QRadioButton;

namespace tav {

class TfrmCopyOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCopyOption(QWidget* parent = nullptr);
    // Colours the eight swatches spColor0 to spColor7 with the special
    // colours 0 to 7: black, lime, red, blue, aqua, yellow, fuchsia, white.
    void InitColors();
    // The key colour spModeC shows.
    QRgb KeyColor() const;
    // The paste mode whose button is on: 0 全部复制, 1 every colour but the
    // key colour, 2 only onto the key colour (the numbers of PasteMode).
    int Mode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // 全部复制: no key colour, "指定颜色:" greyed.
    void rbCopyAllClick();
    // Either key-colour mode: "指定颜色:" enabled.
    void rbCopySourceNoneClick();
    // A press on a swatch: unless 全部复制 is on, it becomes the key colour.
    void spColor0MouseDown(const QFrame* shape);

    QRadioButton* rbCopyAll_;
    QRadioButton* rbCopySourceNone_;
    QRadioButton* rbCopyDestNone_;
    QLabel* lbColorSelect_;
    QFrame* spModeC_;
    std::array<QFrame*, 8> spColor_;
};

// Runs the dialog: the paste mode (0 全部复制, 1 every colour but the key
// colour, 2 only onto the key colour) with keyColor set to the chosen key
// colour, or -1 when cancelled (keyColor is then black).
int ShowCopyOptions(QRgb& keyColor);

} // namespace tav
