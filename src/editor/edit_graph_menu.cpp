// The pattern editor's own menu "工具(&T)", which the main window shows in
// its menu bar while the editor is the active window. The shape and copy
// entries are greyed and stay so (the tool bar holds those tools); an entry
// whose command the editor does not offer yet is greyed too. The entries
// whose command's rule (core/paint/command_rules.h) needs a view that may
// be changed are greyed in a read-only view (ApplyReadOnly), as its drawing
// tools are.
#include "editor/edit_graph.h"

#include "editor/display_text.h"

#include <QMenu>

namespace tav {

namespace {

struct MenuEntry {
    const char* name;    // nullptr: a separator
    const char* caption;
    void (TfrmEditGraph::*handler)(); // nullptr: greyed
    PatternCommand command = PatternCommand::None; // the rule its greying reads
};

constexpr MenuEntry kSeparator{nullptr, nullptr, nullptr};

} // namespace

void TfrmEditGraph::BuildFormMenu() {
    formMenu_ = new QMenu(U("工具(&T)"), this);
    formMenu_->setObjectName("tmTools");
    const MenuEntry entries[] = {
        {"", "直线(&L)", nullptr}, {"", "矩形(&N)", nullptr}, {"", "正方形(Q)", nullptr}, {"", "菱形(&M)", nullptr},
        {"", "椭圆形(&E)", nullptr}, {"", "半径圆(&C)", nullptr}, {"", "直径圆(&D)", nullptr},
        {"", "三点圆(&T)", nullptr}, {"", "折线(&O)", nullptr}, {"", "多边形(&S)", nullptr}, {"", "曲线(&B)", nullptr},
        {"", "喷雾器(&Y)", nullptr}, {"", "颜色填充(&F)", nullptr}, {"", "文字(&X)", nullptr},
        kSeparator,
        {"", "单个复制(&P)", nullptr}, {"", "旋转复制(&R)", nullptr}, {"", "特殊复制(&I)", nullptr},
        {"", "块编辑(&K)", nullptr},
        {"X1", "插入吊线(&X)", &TfrmEditGraph::X1Click, PatternCommand::HangingLines},
        {"V1", "插入垂直线(&V)", &TfrmEditGraph::V1Click, PatternCommand::HangingLines},
        kSeparator,
        {"tmInsertPicture", "插入图像(&G)", &TfrmEditGraph::tmInsertPictureClick, PatternCommand::InsertPicture},
        {"tmExportPicture", "导出图像(&W)", &TfrmEditGraph::tmExportPictureClick},
        kSeparator,
        {"S1", "大小设置(&S)", &TfrmEditGraph::S1Click, PatternCommand::Resize},
        {"F1", "颜色替换(&F)", &TfrmEditGraph::F1Click, PatternCommand::ReplaceColors},
        {"A1", "局部颜色替换(&A)", &TfrmEditGraph::A1Click, PatternCommand::ReplaceColorsInSelection},
        kSeparator,
        {"N5", "水平镜像", &TfrmEditGraph::MirrorHorizontal, PatternCommand::Mirror},
        {"N6", "垂直镜像", &TfrmEditGraph::MirrorVertical, PatternCommand::Mirror},
        {"R1", "旋转(&R)", &TfrmEditGraph::R1Click, PatternCommand::Rotate},
    };
    for (const MenuEntry& e : entries) {
        if (!e.name) {
            formMenu_->addSeparator();
            continue;
        }
        QAction* a = formMenu_->addAction(U(e.caption));
        a->setObjectName(e.name);
        a->setEnabled(e.handler != nullptr);
        a->setData(int(e.command));
        if (e.handler) connect(a, &QAction::triggered, this, [this, h = e.handler] { Run([&] { (this->*h)(); }); });
    }
}

} // namespace tav
