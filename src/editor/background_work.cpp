#include "editor/background_work.h"

#include "core/base/parallel_work.h"
#include "core/base/ui.h"
#include "editor/display_text.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

namespace tav {

void RunInBackground(const QString& caption, const std::function<void()>& work, QWidget* over) {
    const BusyGuard busy;
    QEventLoop loop;
    // The work tells the loop of its end through the loop's own thread.
    std::atomic<bool> ended{false};
    ParallelWork job(1, [&](int) {
        struct End {
            std::atomic<bool>& ended;
            QEventLoop& loop;
            ~End() {
                ended = true;
                QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
            }
        } end{ended, loop};
        work();
    }, 1);
    QPointer<QWidget> parent = over ? over->window() : QApplication::activeWindow();
    std::unique_ptr<QProgressDialog> progress;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] {
        progress = std::make_unique<QProgressDialog>(parent.data());
        progress->setObjectName("BackgroundProgress");
        progress->setWindowTitle(U(kAppTitle));
        progress->setLabelText(caption);
        progress->setCancelButton(nullptr);
        // No maximum: the indicator moves as long as the work goes on.
        progress->setRange(0, 0);
        progress->setMinimumDuration(0);
        progress->show();
    });
    later.start(kProgressDelayMs);
    // A job whose thread could not start has failed already: wait() says so.
    if (!ended && !job.failed()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    later.stop();
    progress.reset();
    job.wait();
}

} // namespace tav
