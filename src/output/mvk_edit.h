#pragma once
// TfrmMvkEdit "分解图修改", the stitch editor: shows each pass row of a
// jacquard file as one line of pixels, one pixel per needle, and lets the
// designer set single needles to knit, tuck or miss with three tools (the
// right button always sets miss). It edits the front section and, when the
// file has one, the back section, and writes the whole file back under its
// own name in layout 2. What the views show is always what the rows hold:
// every click changes the picture and the row together. The window owns the
// file's document, which keeps the modified flag, and a picture document
// per section for its view.

#include "core/machine/mvk_edit_document.h"
#include "core/paint/pattern_document.h"

#include <QString>
#include <QWidget>
#include <array>

class QTabWidget;
class QToolButton;

namespace tav {

class ChildFrame;
class FullScreenSwitch;
class PixelView;

class TfrmMvkEdit : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMvkEdit(ChildFrame& frame, QWidget* parent = nullptr);

    // Loads the file: false (after the reader's message) when its front
    // section fails its checks. Throws FileError when it cannot be read.
    bool LoadFromFile(const QString& fileName);
    // Either view holds changes not yet saved.
    bool IsModified() const;
    // Writes the whole file (through a temporary file); false after showing
    // the error when it cannot be written, the changes then still marked.
    bool SaveToFile();

    // The tool of the buttons: -1 move (the views zoom and scroll), else
    // StitchTool.
    int Tool() const { return tool_; }

    // Whether the window's content covers the screen (F11).
    bool IsFullScreen() const;
    // Writes the front picture's zoom, size and colour count into the
    // frame's status panels 3, 4 and 5 (on loading and on activation).
    void ShowStatus();

    // The view of the front (0) or back (1) section; the back's picture is
    // drawn on first use.
    PixelView* View(int tag);
    const MvkEditDocument& Document() const { return doc_; }
    // The picture the view of the front (0) or back (1) section shows.
    const PatternDocument& Picture(int tag) const { return pictures_[size_t(tag)]; }
    const QString& FileName() const { return fileName_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Handlers, connected through ConnectCommand (editor/child_window.h).
    // A click at picture point pt of the view with the tag (0 front, 1 back).
    void ImageViewMouseDown(int tag, QPoint pt, Qt::MouseButton button);
    // The pointer's position into status panel 0, the colour under it into
    // the frame's colour box.
    void ImageViewMouseMove(int tag, QPoint pt);
    // Returns true when the key was one of the editor's. The form sees every
    // key pressed in any of its controls before the control does.
    bool FormKeyDown(int key, Qt::KeyboardModifiers mods);
    // F11: the window's content covers the screen in a window of its own
    // (or comes back). The editor itself stays in the frame's window list,
    // so closing the program or switching the library still asks it.
    void ToggleFullScreen();
    // The tool buttons: move, knit, tuck, miss.
    void btArrowClick();
    void btKnitClick();
    void btTuckClick();
    void btMissClick();
    void SetTool(int tool);

    ChildFrame& frame_;
    QString fileName_;
    MvkEditDocument doc_;
    std::array<PatternDocument, 2> pictures_;
    int tool_ = -1;
    int colorCount_ = 0;   // colours the front picture shows
    bool stitchMode_ = false;
    bool backShown_ = false;
    QWidget* body_ = nullptr;        // the tool bar and the pages
    FullScreenSwitch* fullScreen_ = nullptr;
    QTabWidget* tsTab_ = nullptr;
    std::array<PixelView*, 2> views_{};
    std::array<QToolButton*, 4> buttons_{};
};

// Opens a stitch editor on the file in the frame's MDI area; the window
// closes again, after saying why, when the file cannot be loaded. Returns
// the window, or nullptr.
TfrmMvkEdit* OpenMvkEditor(ChildFrame& frame, const QString& fileName);

} // namespace tav
