#pragma once
// The push buttons of the editor pages' command rows ("刷新", "导出图片",
// "分析"...): each a named button at the end of a row whose click runs one
// command of its page through the editor's command entry.

#include "editor/child_window.h"
#include "editor/display_text.h"

#include <QBoxLayout>
#include <QPushButton>

namespace tav {

// Adds a button named name showing caption at the end of row; each click
// runs handler of receiver through run (ConnectCommand). Returns the button.
template <class Receiver, class Handler>
QPushButton* AddCommandButton(QBoxLayout* row, const char* name, const char* caption, Receiver* receiver,
                              Handler handler, CommandRunner run) {
    auto* b = new QPushButton(U(caption));
    b->setObjectName(name);
    row->addWidget(b);
    ConnectCommand(b, &QPushButton::clicked, receiver, handler, std::move(run));
    return b;
}

} // namespace tav
