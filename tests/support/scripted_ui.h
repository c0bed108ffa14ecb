#pragma once
// ScriptedUi: the message-box routine as tests drive it. Each ShowMsg call is
// recorded; its answer is taken from the queue of scripted answers, or is
// the default button when the queue is empty. Log lines and progress are
// recorded too.

#include "core/base/ui.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tav::test {

struct ShownProgress {
    std::string caption;
    int done;
    int total;
};

struct ShownMsg {
    std::string text;
    std::string caption;
    int flags;
};

class ScriptedUi : public UiServices {
public:
    int ShowMsg(const std::string& text, const std::string& caption, int flags) override;
    void ProcessMessages() override { ++processCalls; }
    void SetBusy(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busy) ++busyEntries;
    }
    void Log(const std::string& line) override { logged.push_back(line); }
    void Progress(const std::string& caption, int done, int total) override { progress.push_back({caption, done, total}); }
    void EndProgress() override { ++progressEnds; }

    void answer(int result) { answers.push_back(result); }
    void reset() {
        shown.clear();
        answers.clear();
        logged.clear();
        progress.clear();
        processCalls = 0;
        busyDepth = 0;
        busyEntries = 0;
        progressEnds = 0;
    }
    const ShownMsg& last() const { return shown.back(); }

    std::vector<ShownMsg> shown;
    std::vector<std::string> logged;
    std::deque<int> answers;
    std::vector<ShownProgress> progress;
    int progressEnds = 0;
    int processCalls = 0;
    int busyDepth = 0;
    int busyEntries = 0; // times the busy state began
};

// A scripted routine that also runs a hook whenever the core lets pending
// events through, as the real routine runs the event loop: tests use it to
// act in the middle of a long command.
class HookedUi : public ScriptedUi {
public:
    void ProcessMessages() override {
        ++processCalls;
        if (hook) hook();
    }
    std::function<void()> hook;
};

// The instance the test mains install before any test runs.
ScriptedUi& Ui();

} // namespace tav::test
