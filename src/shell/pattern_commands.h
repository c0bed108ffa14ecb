#pragma once
// PatternCommands: the main window's commands on a library pattern as a
// whole: 新建图形 (a new blank pattern), 另存为副本 (a copy of the selected
// pattern), 粘贴为新花型 (the clipboard's picture as a new pattern) and
// 另存为图片 (the selected face as a BMP file). The main window owns one and
// connects the menu entries, tool button and the tree's pop-up entries to
// these commands; it needs of the main window only the tree's look-ups and
// the way new patterns are stored (PatternStore).

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"

#include <QObject>
#include <QString>
#include <string>

class QWidget;

namespace tav {

class LibraryTree;

// How the commands that make patterns store them: NewPatternStore
// implements it, the imports using the same routines.
class PatternStore {
public:
    virtual ~PatternStore() = default;
    // True when a library is open, opening a new temporary library first
    // when none is.
    virtual bool EnsureProjectOpen() = 0;
    // Stores a new pattern in the selected node's class, as DM.SavePicture
    // does, off the window's thread; a failure says so. The id, or -1.
    virtual int StorePicture(const std::string& name, const Bitmap& picture) = 0;
    // A new white pattern stored, listed and opened; its id, or -1 (also
    // for sizes outside the pattern limits, which are refused with a
    // message).
    virtual int CreateBlankPicture(const QString& name, int height, int width) = 0;
};

class PatternCommands : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs the commands open.
    PatternCommands(LibraryTree& tree, PatternStore& store, QWidget* window);

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    void muNewClick();        // 新建图形 (and the tool bar's 创建新花形)
    void muSaveAsCopyClick(); // 另存为副本, 另存副本(&C): a copy of the pattern
    void muPasteAsNewClick(); // 粘贴为新花型(&N): the clipboard as a new pattern
    void A3Click();           // 另存为图片(&A)..: the selected face as a BMP file

    LibraryTree& tree_;
    PatternStore& store_;
    QWidget* window_;
};

} // namespace tav
