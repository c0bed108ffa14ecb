#pragma once
// Driving windows in tests and benchmarks as a designer does: mouse clicks
// and keys sent to widgets as events (an ignored key travels on to the
// widget's parents, as a real one does), and answers to modal dialogs, run
// once the next modal dialog of the wanted class is shown (a dialog opened
// from within another one is found too). A scripted dialog that does not
// come, or does not close on its answer, fails the test rather than keeping
// it waiting for ever.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tav::test {

// Counts the paint events of a widget it filters (installEventFilter).
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The text the label named `name` inside w shows.
inline QString LabelText(const QWidget* w, const char* name) {
    const QLabel* label = w->findChild<QLabel*>(name);
    return label ? label->text() : QString("<no label %1>").arg(name);
}
// Whether tab i of the tab widget named `tabs` inside w is shown.
inline bool TabShown(const QWidget* w, const char* tabs, int i) {
    const QTabWidget* t = w->findChild<QTabWidget*>(tabs);
    return t && t->isTabVisible(i);
}

namespace modal {
// An answer waiting for its dialog; dropped when the test ends first.
struct Waiting {
    std::string dialog; // the class waited for
    bool dropped = false;
};
inline std::vector<std::shared_ptr<Waiting>>& WaitingAnswers() {
    static std::vector<std::shared_ptr<Waiting>> waiting;
    return waiting;
}

template <class T>
void Poll(std::shared_ptr<Waiting> waiting, std::function<void(T*)> answer) {
    QTimer::singleShot(0, [waiting, answer] {
        if (waiting->dropped) return;
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) {
            Poll<T>(waiting, answer);
            return;
        }
        std::erase(WaitingAnswers(), waiting);
        const QPointer<QWidget> dialog = w;
        answer(w);
        if (!dialog || !dialog->isVisible()) return;
        ADD_FAILURE() << "the " << waiting->dialog << " dialog is still open after its answer";
        // Hiding a dialog ends its exec() even where it refuses to close.
        dialog->close();
        dialog->hide();
    });
}
} // namespace modal

// Runs answer on the next modal dialog of class T once it shows. The answer
// has to close the dialog: one still open after it fails the test and is
// closed, so the code that opened it goes on. An answer whose dialog has not
// come by the end of the test fails it (EndModalAnswers).
template <class T>
void OnNextModalOf(std::function<void(T*)> answer) {
    auto waiting = std::make_shared<modal::Waiting>(modal::Waiting{T::staticMetaObject.className()});
    modal::WaitingAnswers().push_back(waiting);
    modal::Poll<T>(std::move(waiting), std::move(answer));
}

// Fails the running test for each answer whose dialog never came, and drops
// them, so that none answers a dialog of a later test. The test mains call
// it as each test ends.
inline void EndModalAnswers() {
    for (const std::shared_ptr<modal::Waiting>& w : modal::WaitingAnswers()) {
        w->dropped = true;
        ADD_FAILURE() << "no " << w->dialog << " dialog came to be answered";
    }
    modal::WaitingAnswers().clear();
}

// Runs answer on the next modal dialog, whatever its class.
inline void OnNextModal(std::function<void(QWidget*)> answer) { OnNextModalOf<QWidget>(std::move(answer)); }

// Closes any modal dialog that opens before the events now pending are
// handled, and says whether one did.
class NoDialogExpected {
public:
    NoDialogExpected() {
        QTimer::singleShot(0, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown_ = true;
                w->close();
            }
        });
    }
    // Lets the check run; true when a dialog had opened.
    bool Shown() {
        QApplication::processEvents();
        return shown_;
    }

private:
    bool shown_ = false;
};

// Answers a file dialog with path: the file chosen and the dialog
// accepted, as the designer picks a file and presses 打开 or 保存.
inline void PickFile(QFileDialog* d, const QString& path) {
    d->selectFile(path);
    QMetaObject::invokeMethod(d, "accept");
}
// Answers the next file dialog so.
inline void PickFileInNextDialog(const QString& path) {
    OnNextModalOf<QFileDialog>([path](QFileDialog* d) { PickFile(d, path); });
}
inline void PickFileInNextDialog(const std::string& path) { PickFileInNextDialog(QString::fromStdString(path)); }

// A press and release of the button at pos.
inline void ButtonClickAt(QWidget* w, QPoint pos, Qt::MouseButton button) {
    const QPointF local(pos), global(w->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}
// A left click at pos (default: a few pixels in from the left, halfway
// down, where a check box or radio button has its box).
inline void ClickAt(QWidget* w, QPoint pos) { ButtonClickAt(w, pos, Qt::LeftButton); }
inline void Click(QWidget* w) { ClickAt(w, QPoint(4, w->height() / 2)); }
// A click on the tool bar button of a window's action, by the action's
// object name; false when the window shows no button of that action.
inline bool ClickToolButton(QWidget* window, const char* action) {
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String(action)) {
            ClickAt(b, b->rect().center());
            return true;
        }
    return false;
}
// A click on the middle of the push button, check box or tool button of
// window named name; false when window has none by that name.
inline bool ClickButton(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (!b) return false;
    ClickAt(b, b->rect().center());
    return true;
}
// A click on the middle of the cell of an item view (a grid, a list).
inline void ClickCell(QAbstractItemView* view, const QModelIndex& cell) {
    ClickAt(view->viewport(), view->visualRect(cell).center());
}
// A double-click at pos: a click, then the second press as a double-click.
inline void DoubleClickAt(QWidget* w, QPoint pos) {
    ClickAt(w, pos);
    const QPointF local(pos), global(w->mapToGlobal(pos));
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A right click at pos and the context-menu request the window system
// makes of it.
inline void RightClickAt(QWidget* w, QPoint pos) {
    ButtonClickAt(w, pos, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos), Qt::NoModifier);
    QApplication::sendEvent(w, &menu);
}
// Clicks the item named name of the pop-up menu that is open; false when
// no menu is open or it has no such item.
inline bool ChoosePopupItem(const QString& name) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    for (QAction* a : menu->actions()) {
        if (a->objectName() != name) continue;
        ClickAt(menu, menu->actionGeometry(a).center());
        return true;
    }
    return false;
}

// Opens a menu that lists the action named name (of window's menu bar or
// one of its pop-up menus) and clicks the entry, as the designer does;
// false when no menu of window lists it. A greyed entry is clicked too,
// and does nothing.
inline bool ChooseMenuEntry(QWidget* window, const char* name) {
    auto* action = window->findChild<QAction*>(QLatin1String(name));
    if (!action) return false;
    for (QObject* o : action->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu) continue;
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        return ChoosePopupItem(QLatin1String(name));
    }
    return false;
}

// A key press and release; text is what the key types.
inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
// Types text one character at a time (letters, digits, signs).
inline void Type(QWidget* w, const QString& text) {
    for (QChar c : text) Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// Types text into a grid cell as the designer does: the cell chosen, F2,
// all of it selected, the text typed over it, Enter; the grid has taken the
// text on return. False when F2 opened no editor.
inline bool TypeIntoCell(QTableWidget* g, int row, int col, const QString& text) {
    g->setCurrentCell(row, col);
    Key(g, Qt::Key_F2);
    auto* editor = g->findChild<QLineEdit*>();
    if (!editor) return false;
    Key(editor, Qt::Key_A, Qt::ControlModifier);
    Type(editor, text);
    Key(editor, Qt::Key_Return);
    // The grid takes the text once the editor has closed and gone.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace tav::test
