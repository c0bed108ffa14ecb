#pragma once
// TfrmFilterColor: the modal dialog "颜色处理" that maps the colours of an
// imported picture onto the fixed palette. It shows the picture as handed
// over, reduces it to 8 bits, lists every colour index it uses (in the
// order of first occurrence) with the proposed colour number, lets the
// user give any entry another colour from the strip of all 256 palette
// colours (a double-click hides an entry's target) and, on "确定(&V)",
// builds the picture of colour numbers. The decisions are the core's
// (core/pattern/filter_color.h); the dialog shows and edits their result.
//
// Used through ShowFilterColor, the one entry.

#include "core/codec/bitmap.h"
#include "core/paint/pattern_document.h"
#include "core/pattern/filter_color.h"

#include <QDialog>
#include <QImage>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace tav {

class PaletteStrip;
class PixelView;

class TfrmFilterColor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterColor(QWidget* parent = nullptr);

    // Shows the picture, reduces it to 8 bits (PictureTo8Bit) and analyses
    // it, before the dialog is shown. The view shows an RGB32 picture
    // over its own pixels and an indexed or grey one from the reduced
    // picture, so no further copy of a large picture is made; a large
    // picture shows the progress of the reduction and the analysis.
    void SetBitmap(const QImage& picture);
    // The list entries, one per colour index used, and the reduced picture.
    const std::vector<TColorConv>& Entries() const { return entries_; }
    const Bitmap& Picture8() const { return *picture_; }
    // The mapped picture, made by "确定(&V)" (from Picture8, which it
    // takes over).
    Bitmap& Result() { return result_; }

    // Propose the nearest palette colour instead of the nearest special
    // colour (off by default); set before SetBitmap.
    void SetWholePalette(bool on) { wholePalette_ = on; }
    bool WholePalette() const { return wholePalette_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The page scroller "psColorPal" around the strip of palette colours.
    QWidget* BuildStrip();
    // The list of the reduced picture's colours with their proposed
    // targets, the first selected (also 分析(&A), a hidden button).
    void AnalyzeColors();
    // The selected entry's colour and target shown in the two swatches.
    void ListBox1Click();
    // A double-click on an entry: its target hidden.
    void ListBox1DblClick();
    // A cell of the strip clicked: its colour becomes the selected entry's
    // target.
    void mbColorPalette1SelColorChange(int cell);
    // 确定(&V): the picture of colour numbers made; the dialog accepted.
    void btOkClick();
    void ShowSwatch(QFrame* shape, QLabel* text, QColor colour);

    void ShowPicture(const QImage& picture);

    // The components, named as in the window layout.
    PixelView* ImageEnView1_ = nullptr;
    QLabel* Label5_ = nullptr;  // number of entries
    QListWidget* ListBox1_ = nullptr;
    QFrame* Shape1_ = nullptr;  // source colour of the selected entry
    QFrame* Shape2_ = nullptr;  // its target colour
    QLabel* lbRGB1_ = nullptr;
    QLabel* lbRGB2_ = nullptr;
    PaletteStrip* mbColorPalette1_ = nullptr;
    QPushButton* BitBtn3_ = nullptr;  // "分析(&A)", hidden
    QPushButton* btOk_ = nullptr;
    QPushButton* btCancel_ = nullptr;

    bool wholePalette_ = false;
    PatternDocument shown_; // the picture as ImageEnView1_ shows it
    std::shared_ptr<Bitmap> picture_ = std::make_shared<Bitmap>(); // shown by shown_ for indexed pictures
    std::vector<TColorConv> entries_;
    Bitmap result_;
};


// Runs the dialog on picture. True exactly when the user confirmed with
// "确定(&V)": result then holds the mapped 8-bit picture on the fixed
// palette whose pixels are colour numbers. False at once for a null
// picture. wholePalette: propose the nearest palette colour instead of the
// nearest special colour.
bool ShowFilterColor(const QImage& picture, bool wholePalette, Bitmap& result, QWidget* parent = nullptr);

} // namespace tav
