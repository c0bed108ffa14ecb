/*
 * Builds a column of radio buttons, one for each choice in the given order, above the OK and
 * Cancel row. It keeps them in buttons_ so that Run can turn the checked one into its index.
 */
#include "editor/choice_dialog.h"

#include "editor/dialog_buttons.h"
#include "editor/display_text.h"
#include "editor/window_font.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace tav {

ChoiceDialog::ChoiceDialog(const char* name, const char* caption, QSize client, std::initializer_list<Choice> choices,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(U(caption));
    setFont(UiFont(12));
    setFixedSize(client);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 12);
    for (const Choice& c : choices) {
        auto* rb = new QRadioButton(U(c.text));
        rb->setObjectName(c.name);
        v->addWidget(rb);
        buttons_.push_back(rb);
    }
    // The first choice starts on, so OK pressed without a click answers 0.
    buttons_.front()->setChecked(true);
    v->addStretch();
    AddOkCancel(this, v, "BitBtn1", "BitBtn2");
}

int ChoiceDialog::Run() {
    if (exec() != QDialog::Accepted) return -1;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked()) return int(i);
    return -1;
}

} // namespace tav
