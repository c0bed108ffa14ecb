#pragma once
// What the child windows need of the window that holds them, as narrow
// interfaces with no defaults: a frame that lacks a service a window uses
// does not compile. The editor and output layers sit below the shell, so
// they never see the main window's class; the main window (`TfrmMain`)
// implements them and hands itself to the windows it opens; tests hand a
// small fake. A window keeps the reference for its whole life; the frame
// outlives every child window it holds.
//
// ChildFrame: every child window (pattern editor, output settings, export
// window, stitch editor, feeder assignment, the first exporter's dialog).
// PictureServices: the imports' picture files and colour mapping, which the
// pattern editor inserts into a selection and replaces colours with.
// FirstExporterService: the first exporter's decomposition dialog, which the
// pattern editor's yarn-arrangement page runs.
// EditorFrame: the three together, what a pattern editor is opened on.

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

class ChildFrame {
public:
    virtual ~ChildFrame() = default;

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

    // The multiple-document area that holds the child windows.
    virtual QMdiArea* MdiArea() = 0;

    // The navigator window, made at start-up, whose target the active
    // editor's view becomes; nullptr for a frame that has none.
    virtual TfrmImageNav* ImageNav() = 0;

    // The pattern brush owned by the main window: copying the whole picture
    // puts a copy of it here.
    virtual Bitmap& ClipBitmap() = 0;
};

class PictureServices {
public:
    virtual ~PictureServices() = default;
    // The picture files the imports read: the open dialog's filter (entries
    // separated by ";;"), and a file's picture, null when it cannot be read
    // (the reason is logged; a picture beyond the pattern limits is refused
    // with a message).
    virtual QString PictureFileFilter() = 0;
    virtual QImage LoadPictureFile(const QString& path) = 0;
    // The colour-mapping dialog "颜色处理" over a picture, proposing the
    // nearest palette colour (wholePalette) or the nearest special colour
    // for each of its colours: true when the designer confirmed, result
    // then holding the mapped 8-bit picture on the palette.
    virtual bool ShowFilterColor(const QImage& picture, bool wholePalette, Bitmap& result) = 0;
};

class FirstExporterService {
public:
    virtual ~FirstExporterService() = default;
    // The first exporter's decomposition dialog over a picture: true when
    // the designer exported a jacquard file, whose bytes then stand in
    // file, and yarnText holds the text lines of its yarn-change commands.
    virtual bool RunFirstExporter(const Bitmap& picture, ByteBuffer& file, std::vector<std::string>& yarnText) = 0;
};

class EditorFrame : public ChildFrame, public PictureServices, public FirstExporterService {};

} // namespace tav
