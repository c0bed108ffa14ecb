#pragma once
// The pictures of the main window's tool buttons, drawn in code. They are
// ready at once: no picture file is read while the window starts.

#include <QIcon>
#include <QProxyStyle>

namespace tav {

enum class ShellIcon {
    NewLibrary, OpenLibrary, Save, Export, Print, Thumbnails, NewPattern, ImportPicture, InsertPicture, Delete,
    Undo, Redo, Cut, Copy, Paste, TransparentPaste, NewView, Help, CloseWindow,
};

// The icon of a tool button, 24 x 24 pixels.
QIcon MakeShellIcon(ShellIcon icon);

// The program's style: the platform's own, except that the extension
// buttons of menu and tool bars get drawn chevrons, so that building the
// menu bar reads no picture file either.
class ShellStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace tav
