/*
 * Scans each MDI child for a pattern editor whose picture id and face both match, returning the
 * first found, else nullptr.
 */
#include "shell/mdi_children.h"

#include "editor/edit_graph.h"

namespace tav {

TfrmEditGraph* FindEditor(const QMdiArea& area, int pictureId, int face) {
    for (QMdiSubWindow* s : area.subWindowList())
        if (auto* e = qobject_cast<TfrmEditGraph*>(s->widget()))
            if (e->GetPictureId() == pictureId && e->GetSide() == face) return e;
    return nullptr;
}

} // namespace tav
