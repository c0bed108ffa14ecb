/*
 * Routes the core's messages, log lines, busy state and progress to the UiServices held in g_ui;
 * with none installed, ShowMsg gives a default answer, log lines go to standard error and the rest
 * do nothing.
 */
#include "core/base/ui.h"

#include <cstdio>

namespace tav {

namespace {
UiServices* g_ui = nullptr;

// Yes/no flags answer ID_YES; every other flag answers ID_OK.
int DefaultAnswer(int flags) {
    switch (flags) {
    case MB_YESNO_QUESTION:
    case MB_YESNO_EXCLAMATION: return ID_YES;
    default: return ID_OK;
    }
}
} // namespace

void SetUiServices(UiServices* ui) { g_ui = ui; }

int ShowMsg(const std::string& text, const std::string& caption, int flags) {
    return g_ui ? g_ui->ShowMsg(text, caption, flags) : DefaultAnswer(flags);
}

void ProcessMessages() {
    if (g_ui) g_ui->ProcessMessages();
}

void UiServices::Log(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void LogLine(const std::string& line) {
    if (g_ui) g_ui->Log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

std::string WithReason(const std::string& text, const std::string& reason) {
    return reason.empty() ? text : text + "\n" + reason;
}

std::string ShortValue(std::string_view value, size_t maxBytes) {
    if (value.size() <= maxBytes) return std::string(value);
    // value is longer than maxBytes here, so value[end] exists; when it is a continuation byte,
    // end steps back to its lead byte and the whole character is dropped.
    size_t end = maxBytes;
    // Not inside a UTF-8 sequence: its continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    return std::string(value.substr(0, end)) + "...";
}

void ShowCoreError(const std::exception& e) { ShowMsg(e.what(), kAppTitle, MB_STOP); }

BusyGuard::BusyGuard() {
    if (g_ui) g_ui->SetBusy(true);
}
BusyGuard::~BusyGuard() {
    if (g_ui) g_ui->SetBusy(false);
}

// Ends progress only after at least one Progress call.
ProgressGuard::~ProgressGuard() {
    if (shown_ && g_ui) g_ui->EndProgress();
}

void ProgressGuard::operator()(int done, int total) {
    shown_ = true;
    if (g_ui) g_ui->Progress(caption_, done, total);
}

} // namespace tav
