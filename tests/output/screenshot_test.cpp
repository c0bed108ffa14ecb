// The export window and the stitch editor as the designer sees them. The
// pictures are checked to show the pattern; with TAVRIN_SCREENSHOT_DIR set
// (run under Xvfb for real window decorations and fonts) they are also
// written there as export-window.png and stitch-editor.png.
#include "editor/pixel_view.h"
#include "output/export_doc.h"
#include "output/mvk_edit.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"
#include "support/screenshots.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::DistinctColors;
using test::Keep;

TEST(Screenshots, ExportWindowAndStitchEditorShowThePattern) {
    test::Ui().reset();
    test::LibraryFixture lib;
    test::FakeFrame frame;
    frame.MdiArea()->window()->resize(1280, 800);
    const int id = lib.AddPattern("花型 A", test::StripedFace(120, 80, {2, 5, 6, 12}, 4));
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    ASSERT_NE(w, nullptr);
    w->findChild<QCheckBox*>("cbEnableFeed")->click();
    QApplication::processEvents();
    const QImage exportShot = frame.MdiArea()->window()->grab().toImage();
    EXPECT_GT(DistinctColors(exportShot), 8);
    Keep(exportShot, "export-window.png");

    test::PickFileInNextDialog(lib.dir.file("shot.mvk"));
    test::Click(w->findChild<QPushButton*>("BitBtn1"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmMvkEdit* e = nullptr;
    for (QMdiSubWindow* s : frame.MdiArea()->subWindowList())
        if (auto* m = qobject_cast<TfrmMvkEdit*>(s->widget())) e = m;
    ASSERT_NE(e, nullptr);
    e->View(0)->setZoom(400);
    QApplication::processEvents();
    const QImage editorShot = frame.MdiArea()->window()->grab().toImage();
    EXPECT_GT(DistinctColors(editorShot), 4);
    Keep(editorShot, "stitch-editor.png");
    frame.CloseAll();
}

} // namespace
} // namespace tav
