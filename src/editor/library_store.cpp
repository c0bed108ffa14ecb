/*
 * Opens a second library connection target and runs the caller's store function with it through
 * RunInBackground, under a progress caption naming the pattern. A CoreError or a failed allocation
 * is logged, shown to the user and reported as false.
 */
#include "editor/library_store.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/background_work.h"
#include "editor/display_text.h"

#include <new>

namespace tav {

namespace {

// Returns false so the catch blocks can return its result directly.
bool Failed(const QString& name, const std::string& reason) {
    LogLine("保存图形 [" + name.toStdString() + "] 失败: " + reason);
    ShowMsg(WithReason(kMsgSaveFailed, reason), kCaptionInfo, MB_OK_);
    return false;
}

} // namespace

bool StoreInBackground(const QString& name, const std::function<void(sqlite3*)>& store, QWidget* over) {
    try {
        // The target is taken on this thread, and a missing library fails here as a CoreError. The
        // connection itself opens inside the background job.
        const TDM::SecondConnectionTarget library = DM.SecondConnection();
        RunInBackground(U("正在保存图形 [%1] ...").arg(name), [&] { store(library.Open().get()); }, over);
    } catch (const CoreError& e) {
        return Failed(name, e.what());
    } catch (const std::bad_alloc&) {
        return Failed(name, "内存不足");
    }
    return true;
}

} // namespace tav
