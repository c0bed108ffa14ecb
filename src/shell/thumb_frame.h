#pragma once
// ThumbFrame: what the thumbnail list needs of the main window.
//
// The list reaches the library tree, the editors and the export window only
// through this interface: the main window implements it, tests hand a small
// fake. The frame outlives every list it holds.

#include <QModelIndex>

class QMdiArea;

namespace tav {

class ThumbFrame {
public:
    virtual ~ThumbFrame() = default;

    // The multiple-document area that holds the list as a child window.
    virtual QMdiArea* MdiArea() = 0;
    // Makes the pattern's node the tree's selection and returns it; nothing
    // (an invalid index) when the node is not loaded (its class never
    // expanded).
    virtual QModelIndex SelectPictureNode(int pictureId) = 0;
    // Opens the face (0 front, 1 back) in a pattern editor, or brings its
    // open editor to the front.
    virtual void OpenPattern(int pictureId, int face) = 0;
    // Opens the export window of the pattern.
    virtual void OpenExportDoc(int pictureId) = 0;
    // The tree's delete of one pattern: asks "确定要删除选中的图形吗?",
    // closes the pattern's editor and deletes the pattern for good. True
    // when it was deleted; false when the user said No, an editor stayed
    // open or the library refused (which the frame reports).
    virtual bool DeletePattern(int pictureId) = 0;
    // Rebuilds the library tree.
    virtual void RefreshTree() = 0;
};

} // namespace tav
