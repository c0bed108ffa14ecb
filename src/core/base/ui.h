#pragma once
// The one way the core reaches the user: message boxes, the busy state, and
// letting pending events through inside long loops. The GUI installs an
// implementation at start-up; tests install a scripted one. With none
// installed, ShowMsg answers as if the default button were pressed.

#include "core/base/busy_state.h"
#include "core/base/errors.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace tav {

// Message-box flags and results, as the rest of the system passes them.
enum MsgFlags : int {
    MB_OK_ = 0,
    MB_STOP = 16,          // OK with the stop icon: errors of a command
    MB_QUESTION_OK = 32,
    MB_YESNO_QUESTION = 36,
    MB_EXCLAMATION = 48,
    MB_YESNO_EXCLAMATION = 52,
    MB_INFORMATION = 64,
    MB_OKCANCEL_INFORMATION = 65,
};
enum MsgResult : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

class UiServices {
public:
    virtual ~UiServices() = default;
    // Shows text with caption and flags (MsgFlags), modal to the whole
    // program, and returns the button pressed (MsgResult).
    virtual int ShowMsg(const std::string& text, const std::string& caption, int flags) = 0;
    // Lets pending paint and timer events through (never user input).
    virtual void ProcessMessages() {}
    // Shows or clears the busy (hourglass) state; calls nest.
    virtual void SetBusy(bool busy) {}
    // Writes one line to the program's log (standard error by default).
    virtual void Log(const std::string& line);
    // Shows how far a long piece of work has come: done of total steps,
    // under a caption; called again as it goes on, and EndProgress when it
    // is over. Lets pending events through, as ProcessMessages does.
    virtual void Progress(const std::string& caption, int done, int total) {}
    virtual void EndProgress() {}
};

// Installs the implementation (not owned); nullptr removes it.
void SetUiServices(UiServices* ui);

// Routes to the installed UiServices.
int ShowMsg(const std::string& text, const std::string& caption, int flags);
void ProcessMessages();
// Writes a line to the log through the installed UiServices (standard
// error when none is installed).
void LogLine(const std::string& line);
// text, followed by reason on a line of its own when there is one.
std::string WithReason(const std::string& text, const std::string& reason);
// A value read from a file or a library, fit for a message or a log line:
// at most maxBytes bytes of it, cut at a character boundary, followed by
// "..." when something was cut (a stored value can be megabytes long).
std::string ShortValue(std::string_view value, size_t maxBytes = 40);

// The handler of errors no command caught itself: the message of e in a
// stop box captioned with the application title.
void ShowCoreError(const std::exception& e);

// RAII busy state: the hourglass, and the program busy (busy_state.h), for
// as long as the guard lives.
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    BusyHold hold_;
};

// RAII progress of one long piece of work: each call shows done of total
// under the caption (UiServices::Progress); the progress shown ends with
// the guard. Callable as a RowProgress.
class ProgressGuard {
public:
    explicit ProgressGuard(std::string caption) : caption_(std::move(caption)) {}
    ~ProgressGuard();
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;
    void operator()(int done, int total);

private:
    std::string caption_;
    bool shown_ = false;
};

// The application title, the caption of error boxes.
inline constexpr const char* kAppTitle = "欧澜维森花型设计系统";
inline constexpr const char* kCaptionInfo = "提示";
inline constexpr const char* kCaptionWarning = "警告";

// Runs a writer's work in the busy state. A refusal it throws (a CoreError:
// a limit, damaged data, refused options) is shown with its reason
// ("警告", 48) and gives false; true when the work ended.
template <class Work>
bool RunRefusable(Work&& work) {
    BusyGuard busy;
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const CoreError& e) {
        ShowMsg(e.what(), kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
}

} // namespace tav
