#pragma once
// PreviewPage: the pattern editor's page "预览". It shows the picture being
// edited tiled to a size of the designer's choice (the boxes below the
// view, three times the picture's size until the designer types one), in a
// document of its own; exports that tiled picture to a picture file, shows
// it in a full-screen window and prints it. Its buttons run their commands
// through the editor's command entry.

#include "core/paint/pattern_document.h"
#include "editor/child_window.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tav {

class PixelView;

class PreviewPage : public QWidget {
    Q_OBJECT
public:
    // The page over the editor's document `shown`.
    PreviewPage(PatternDocument& shown, CommandRunner run, QWidget* parent = nullptr);

    // The page became the current one: empty size boxes take three times
    // the picture's size, then the preview is refreshed.
    void Shown();
    // The print preview of the tiled picture, titled title.
    void Print(const QString& title);
    // What the page shows.
    PatternDocument& Preview() { return preview_; }

private:
    // "刷新": the picture as seen, tiled to the boxes' size; a size that is
    // no whole number or lies outside the pattern limits is refused with a
    // message and the preview stays.
    void btPreviewClick();
    // "导出图片": writes the preview's picture to the file chosen in the
    // save-picture dialog, in the format its extension names
    // (WritePictureFile), through a temporary file, on the pool while the
    // windows repaint (RunInBackground); a failure is reported and leaves
    // no file behind.
    void AdvGlowButton3Click();
    // "全屏显示": the page's tiled picture in a full-screen preview window;
    // it is made first as "刷新" makes it (a refusal shows the message and
    // nothing more) while the size boxes hold another size than it has, or
    // none was made.
    void AdvGlowButton7Click();

    PatternDocument& shown_;
    PatternDocument preview_;
    CommandRunner run_;
    PixelView* PreviewIE_ = nullptr;
    QLineEdit* edtImgWidth_ = nullptr;
    QLineEdit* edtImgHeight_ = nullptr;
    // The folder the preview was last exported to, where the next export's
    // dialog opens.
    QString exportFolder_;
};

} // namespace tav
