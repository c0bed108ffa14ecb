#pragma once
// The base of the main window's tests: the XDG folders point at temporary
// ones, the scripted message box starts empty, and the library that a test
// opened is closed afterwards.

#include "core/app/recent_list.h"
#include "core/library/tdm.h"
#include "core/platform/setup_reader.h"
#include "support/library_fixture.h"
#include "shell/library_commands.h"
#include "shell/library_tree_model.h"
#include "shell/main.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QTreeView>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
QT_END_NAMESPACE

namespace tav::test {

// The recent list as config.ini holds it.
inline QStringList RecentFiles() {
    QStringList out;
    for (const std::string& s : ReadRecentList(ConfigIni())) out << QString::fromStdString(s);
    return out;
}

// The text that panel `panel` of the main window's status bar shows.
inline QString StatusPanelText(const QMainWindow& w, int panel) {
    const QLabel* label = w.statusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(panel));
    EXPECT_NE(label, nullptr) << panel;
    return label ? label->text() : QString();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { Ui().reset(); }
    void TearDown() override {
        DM.CloseProject();
        Ui().reset();
    }
    // Lets queued work (a rebuild after an edit or a drop) run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // A double-click on the tree's node as the user makes it; the command
    // it starts runs once the tree is done with the click.
    static void DoubleClickNode(QTreeView* t, const QModelIndex& node) {
        t->scrollTo(node);
        const QPointF p = t->visualRect(node).center();
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                          QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, p, t->viewport()->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(t->viewport(), &e);
        }
        Settle();
    }
    // The captions of the children of node, in order.
    static QStringList Children(const LibraryTreeModel* m, const QModelIndex& node) {
        QStringList out;
        for (int i = 0; i < m->rowCount(node); ++i) out << m->Caption(m->index(i, 0, node));
        return out;
    }
    // The child of node with that caption (invalid when none).
    static QModelIndex Child(const LibraryTreeModel* m, const QModelIndex& node, const QString& caption) {
        for (int i = 0; i < m->rowCount(node); ++i)
            if (m->Caption(m->index(i, 0, node)) == caption) return m->index(i, 0, node);
        return {};
    }

    // Answers the one question about changes with answer: ID_YES while
    // switching to the library other, else ID_NO while the program is
    // closed (the close request is accepted).
    static void SwitchOrExitAnswering(TfrmMain& w, int answer, const std::string& other) {
        Ui().reset();
        Ui().answer(answer);
        if (answer == ID_YES) {
            ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(other)));
        } else {
            QCloseEvent exitRequest;
            QApplication::sendEvent(&w, &exitRequest);
            EXPECT_TRUE(exitRequest.isAccepted());
        }
        ASSERT_EQ(Ui().shown.size(), 1u);
    }

    UseTempXdg xdg;
    TempDir dir;
};

} // namespace tav::test
