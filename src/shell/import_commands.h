#pragma once
// ImportCommands: the imports. Picture files become patterns (or a face of
// one) through the colour mapping; WAC, jacquard and yarn-change files
// become patterns (WAC and jacquard files also read-only views) as they
// are, their pixels being colour numbers already; a jacquard file also
// opens in the stitch editor.
//
// Each reading and mapping holds the program busy (core/base/busy_state.h):
// meanwhile no other import starts (their dialogs are not even shown).
//
// The main window owns one and its menus' table names its commands; it
// needs of the main window only the frame editors open on (with its
// picture files and colour mapping), the frame that opens a pattern's
// face, the tree's selection, the way new patterns are stored and where
// jacquard files are sent.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tav {

class EditorFrame;
class LibraryTree;
class NewPatternStore;
class ThumbFrame;

class ImportCommands : public QObject {
    Q_OBJECT
public:
    // openJacquard: where a jacquard file chosen for the stitch editor goes;
    // window: the parent of the dialogs.
    ImportCommands(EditorFrame& frame, ThumbFrame& thumbs, const LibraryTree& tree, NewPatternStore& store,
                   std::function<void(const QString&)> openJacquard, QWidget* window);

    // A picture file through the colour mapping into a new pattern
    // (StoreNewPattern); its id, or -1 when not confirmed, unreadable or not
    // stored (no message for an unreadable file, but for a picture beyond
    // the pattern limits).
    int ImportPicture(const QString& file);
    // A WAC file's drawing (mode 0) or decomposition (mode 1) as a new
    // pattern, its node added and its front face opened; true only when
    // the pattern was stored. The reader explains a refused file.
    bool ImportWacFile(const QString& file, int mode);

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    void muImportPicClick();          // 导入图片 (and Insert in the tree): a new pattern
    void I1Click();                   // the tree's 导入图片(&I): a picture as the selected face
    void muImportWacClick();          // 导入WAC绘图: a WAC file's drawing as a new pattern
    void WACW1Click();                // 导入WAC分解: a WAC file's decomposition as a new pattern
    void WACA1Click();                // WAC分解图查看: a WAC file's decomposition, read only
    void N19Click();                  // 导入MVK文件: a jacquard file's picture as a new pattern
    void V2Click();                   // MVK原图形查看: a jacquard file's picture, read only
    void muOpenDivFileClick();        // MVK分解图查看: a jacquard file's pass rows, read only
    void MVKK1Click();                // MVK分解图修改: a jacquard file in the stitch editor
    void muImportZyjClick();          // 导入MVZ文件: a yarn-change file as a new pattern

    // A picture file through the colour mapping as that face of the
    // pattern; true when stored. An open editor of the face then shows it,
    // with the picture it showed before one undo step away.
    bool ImportPictureInto(const QString& file, int pictureId, bool back);
    // A WAC file's decomposition in a read-only view; nothing is stored.
    void ViewWacFile(const QString& file);
    // The open dialog of an import, with the filter and default suffix of
    // its kind of file; empty when cancelled or while long work is out.
    enum class ImportKind { Picture, Wac, Jacquard, YarnChange };
    QString AskImportFile(ImportKind kind);
    // Runs a file reader while the program is held busy.
    std::optional<Bitmap> ReadGuarded(const std::function<std::optional<Bitmap>()>& read);
    // A jacquard file's picture (or its pass rows) in a read-only view.
    void ViewJacquardFile(bool picture);
    // Asks for a file of the kind, reads it with read (the program held
    // busy) and stores its picture as a new pattern; nothing when the
    // dialog is cancelled or the reader gives no picture.
    void ImportFileAsPattern(ImportKind kind, const std::function<std::optional<Bitmap>(const std::string&)>& read,
                             bool temporaryLibrary);
    // Shows a picture read from a file in a free-standing, read-only
    // editor; nothing for no picture.
    void OpenFreeView(std::optional<Bitmap> picture);
    // Loads a picture file and runs the colour mapping on it; false when
    // the file gives no picture or the mapping was not confirmed.
    bool LoadAndMapPicture(const QString& file, Bitmap& mapped);

    EditorFrame& frame_;
    ThumbFrame& thumbs_;
    const LibraryTree& tree_;
    NewPatternStore& store_;
    std::function<void(const QString&)> openJacquard_;
    QWidget* window_;
};

} // namespace tav
