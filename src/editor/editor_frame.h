#pragma once
// EditorFrame: what a pattern editor needs of the window that holds it.
//
// The editor layer sits below the shell, so it never sees the main window's
// class. The main window (`TfrmMain`) implements this interface and hands
// itself to `OpenPatternEditor`; tests hand a small fake. The editor keeps the
// pointer for its whole life; the frame outlives every editor it holds.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/color/palette.h"

#include <QImage>
#include <QString>
#include <string>
#include <vector>

class QMdiArea;

namespace tav {

class ByteBuffer;
class TfrmImageNav;

class EditorFrame {
public:
    virtual ~EditorFrame() = default;

    // The status bar of the main window: panel 0 pointer position, 3 zoom,
    // 4 picture size, 5 colour count, 6 selection size. Out-of-range panels
    // are ignored by the frame.
    virtual void SetStatusText(int panel, const QString& text) = 0;
    // The colour under the pointer, shown in the frame's colour box.
    virtual void ShowPointColor(TColor color) = 0;

    // The library tree's pattern node of a picture id (kind 2, for either
    // face). Each does nothing when the node is not in the tree (a class not
    // expanded yet, a free-standing view with id -1, no library open).
    // ExpandPatternNode expands the node with all its children and, with
    // select set, also makes it the tree's selection.
    virtual void ExpandPatternNode(int pictureId, bool select) = 0;
    // Collapses the node with all its children.
    virtual void CollapsePatternNode(int pictureId) = 0;

    // The multiple-document area that holds the editors as child windows.
    virtual QMdiArea* MdiArea() = 0;

    // The navigator window, made at start-up, whose target the active
    // editor's view becomes; nullptr for a frame without one.
    virtual TfrmImageNav* ImageNav() { return nullptr; }

    // The pattern brush owned by the main window: copying the whole picture
    // puts a copy of it here.
    virtual Bitmap& ClipBitmap() = 0;

    // The first exporter's decomposition dialog over a picture, which the
    // yarn arrangement page runs: true when the designer exported a
    // jacquard file, whose bytes then stand in file, and yarnText holds the
    // text lines of its yarn-change commands. A frame without the exporter
    // answers false.
    virtual bool RunFirstExporter(const Bitmap& picture, ByteBuffer& file, std::vector<std::string>& yarnText) {
        return false;
    }

    // The picture files the imports read, which the editor inserts into a
    // selection: the open dialog's filter (entries separated by ";;"), and
    // a file's picture, null when it cannot be read (the reason is logged;
    // a picture beyond the pattern limits is refused with a message).
    virtual QString PictureFileFilter() { return {}; }
    virtual QImage LoadPictureFile(const QString& path) { return {}; }
    // The colour-mapping dialog "颜色处理" over a picture, proposing the
    // nearest palette colour (wholePalette) or the nearest special colour
    // for each of its colours: true when the designer confirmed, result
    // then holding the mapped 8-bit picture on the palette. A frame
    // without the dialog answers false.
    virtual bool ShowFilterColor(const QImage& picture, bool wholePalette, Bitmap& result) { return false; }
};

} // namespace tav
