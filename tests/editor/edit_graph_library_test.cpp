// An editor belongs to the library its face was read from: once that
// library is no longer the one open, Ctrl+S writes nothing into the library
// open now (where the pattern's id may name another pattern) and says why.
#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "view_mouse.h"

#include <QTest>

namespace tav {
namespace {

// The face stored under id in the library file (8 bits a pixel as stored).
Bitmap StoredFace(const std::string& file, int pid) {
    TDM lib;
    Bitmap b;
    EXPECT_TRUE(lib.OpenProject(file));
    EXPECT_TRUE(lib.LoadFace(pid, false, b));
    return b;
}

TEST_F(EditorTest, AnEditorWhoseLibraryWasClosedDoesNotSaveIntoTheOneOpenNow) {
    const std::string first = DM.ProjectFile();
    // Another library with a pattern of the same id and a face of its own.
    const std::string other = dir.file("other.mvd");
    test::CopyTemplateLibrary(other);
    {
        TDM lib;
        ASSERT_TRUE(lib.OpenProject(other));
        const Bitmap face = test::StripedFace(30, 20, {3, 4});
        ASSERT_EQ(lib.SavePicture(-1, -1, false, "别的", &face), id);
    }
    const Bitmap otherBefore = StoredFace(other, id);
    const Bitmap firstBefore = StoredFace(first, id);
    PickTool(ed, ToolPen);
    test::ViewDrag(*View(ed), {{0, 0}, {4, 0}});
    ASSERT_TRUE(ed->IsModified());

    ASSERT_TRUE(DM.OpenProject(other));
    QTest::keyClick(View(ed)->viewport(), Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(test::Ui().shown.size(), 1u);
    if (!test::Ui().shown.empty()) {
        EXPECT_EQ(test::Ui().last().text, "图形 [花样一] 所在的图库已经关闭, 无法保存到其他图库.");
    }
    EXPECT_TRUE(ed->IsModified());
    const Bitmap otherAfter = StoredFace(other, id);
    EXPECT_EQ(otherAfter.width, otherBefore.width);
    EXPECT_EQ(otherAfter.height, otherBefore.height);
    EXPECT_EQ(otherAfter.pixels, otherBefore.pixels);
    // Nor was anything written into the library the face came from.
    const Bitmap firstAfter = StoredFace(first, id);
    EXPECT_EQ(firstAfter.pixels, firstBefore.pixels);
}

} // namespace
} // namespace tav
