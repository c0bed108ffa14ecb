#pragma once
// TfrmPreview "预览": a tiled picture shown alone, without border, on top
// of everything, maximised, to be zoomed and scrolled; Esc closes it. The
// picture is fitted to the window whenever the window's size changes (the
// window system maximises it only after it is shown). Each
// call of ShowPreview makes a new one; it keeps its own picture and does
// not depend on the editor that opened it.

#include "core/paint/pattern_document.h"

#include <QWidget>

namespace tav {

class PixelView;

class TfrmPreview : public QWidget {
    Q_OBJECT
public:
    TfrmPreview();

    // Esc closes the window; true when the key was Esc.
    bool FormKeyDown(int key);

    PatternDocument& Document() { return doc_; }
    // The view that shows the picture.
    PixelView* View() const { return PreviewIE_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    PixelView* PreviewIE_ = nullptr;
    PatternDocument doc_;
};

// Shows picture in a new preview window (its grid on) and returns
// the window, which frees itself when closed.
TfrmPreview* ShowPreview(Picture32 picture);

} // namespace tav
