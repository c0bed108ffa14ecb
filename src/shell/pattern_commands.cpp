/*
 * Handles the main window's whole-pattern commands by reading the tree's selection and handing
 * storage to PatternStore. Copies and pastes refresh the tree afterwards, while new blank patterns
 * are listed by the store itself.
 */
#include "shell/pattern_commands.h"

#include "core/app/pattern_commands.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "shell/library_tree.h"
#include "shell/new_graph.h"
#include "shell/save_picture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTreeView>
#include <QWidget>

namespace tav {

PatternCommands::PatternCommands(LibraryTree& tree, PatternStore& store, QWidget* window)
    : QObject(window), tree_(tree), store_(store), window_(window) {}

void PatternCommands::muNewClick() {
    QString name;
    int height = 100, width = 100;
    // A zero width or height is dropped without a message; any other out-of-range value reaches
    // CreateBlankPicture, which refuses it with a message.
    if (ShowNewGraphDialog(name, height, width) && width != 0 && height != 0)
        store_.CreateBlankPicture(name, height, width);
}

void PatternCommands::muSaveAsCopyClick() {
    const QModelIndex current = tree_.View()->currentIndex();
    if (!current.isValid()) {
        ShowMsg("请选择一个具体的花型", kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    int id = -1, face = 0;
    // When GetSelectedPicture finds no pattern in a valid selection, the command ends without a
    // message.
    if (!tree_.GetSelectedPicture(id, face)) return;
    if (DM.CopyPicture(tree_.GetClassId(current), id)) tree_.RefreshTree();
    else ShowWriteFailure("复制图形出错!", MB_EXCLAMATION);
}

void PatternCommands::muPasteAsNewClick() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasImage()) return;
    const QImage img = qvariant_cast<QImage>(mime->imageData());
    // The library is opened before the size check, so an oversized clipboard picture can still
    // leave a new temporary library open.
    if (img.isNull() || !store_.EnsureProjectOpen()) return;
    if (!CheckNewPatternSize(img.width(), img.height())) return;
    // The picture as the clipboard gives it: its colours are kept.
    const Bitmap b = ImageToBitmap(img);
    if (store_.StorePicture("粘贴副本", b) != -1) tree_.RefreshTree();
}

void PatternCommands::A3Click() {
    int id = -1, face = 0;
    if (!tree_.GetSelectedPicture(id, face)) return;
    SaveFaceAsPicture(window_, id, face);
}

} // namespace tav
