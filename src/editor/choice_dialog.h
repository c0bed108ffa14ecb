#pragma once
// ChoiceDialog: a small modal dialog that asks for one of a few choices as
// radio buttons, the first one on at opening, with OK and Cancel. The
// editor's insert and delete option dialogs are made of it.

#include <QDialog>
#include <initializer_list>
#include <vector>

class QRadioButton;

namespace tav {

struct Choice {
    const char* name; // the radio button's object name
    const char* text;
};

class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // A dialog named name, captioned caption, of the given client size.
    ChoiceDialog(const char* name, const char* caption, QSize client, std::initializer_list<Choice> choices,
                 QWidget* parent = nullptr);
    QRadioButton* Button(int i) const { return buttons_.at(size_t(i)); }
    // Runs the dialog: the number of the choice that is on after OK (from
    // 0, in the order given), or -1 after Cancel.
    int Run();

private:
    std::vector<QRadioButton*> buttons_;
};

} // namespace tav
