#pragma once
// The pattern editor's widgets as the tests reach them: found by their
// object names (the names of the window layout), and its tools chosen by
// their tool-bar buttons, as the designer does.

#include "core/paint/tools.h"
#include "editor/edit_graph.h"
#include "editor/pixel_view.h"
#include "support/gui_input.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>
#include <gtest/gtest.h>

namespace tav::test {

// The editor's child of that type and name; the test fails without it.
template <class T = QWidget>
T* Widget(const QObject* editor, const char* name) {
    T* c = editor->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}
// The same for a name put together at run time ("spColor3").
template <class T = QWidget>
T* Widget(const QObject* editor, const QString& name) {
    return Widget<T>(editor, name.toUtf8().constData());
}

inline PixelView* View(const TfrmEditGraph* e) { return Widget<PixelView>(e, "ImageView"); }

// The tool-bar button (an action of tbEditBar) of a tool number.
inline QAction* ToolButtonOf(const TfrmEditGraph* e, int tool) {
    for (QAction* a : Widget<QToolBar>(e, "tbEditBar")->actions())
        if (a->data().isValid() && a->data().toInt() == tool) return a;
    ADD_FAILURE() << "no button for tool " << tool;
    return nullptr;
}

// A click on the tool's button.
inline void PickTool(const TfrmEditGraph* e, int tool) {
    QAction* a = ToolButtonOf(e, tool);
    if (!a) return;
    EXPECT_TRUE(ClickToolButton(Widget<QToolBar>(e, "tbEditBar"), a->objectName().toUtf8().constData())) << tool;
}

// The tool whose button is down.
inline int CurrentTool(const TfrmEditGraph* e) {
    for (QAction* a : Widget<QToolBar>(e, "tbEditBar")->actions())
        if (a->isChecked()) return a->data().toInt();
    return ToolNone;
}

} // namespace tav::test
