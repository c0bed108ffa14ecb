/*
 * Answers message boxes from the scripted queue, else with the default button, through one shared
 * instance.
 */
#include "support/scripted_ui.h"

namespace tav::test {

int ScriptedUi::ShowMsg(const std::string& text, const std::string& caption, int flags) {
    shown.push_back({text, caption, flags});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Yes for either yes/no box, OK for any other flags.
    return (flags == MB_YESNO_QUESTION || flags == MB_YESNO_EXCLAMATION) ? ID_YES : ID_OK;
}

ScriptedUi& Ui() {
    static ScriptedUi ui;
    return ui;
}

} // namespace tav::test
