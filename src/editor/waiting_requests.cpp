#include "editor/waiting_requests.h"

#include "core/base/busy_state.h"
#include "editor/child_window.h"

#include <QCoreApplication>
#include <QPointer>

#include <deque>

namespace tav {

namespace {

class WaitingRequests : public BusyObserver {
public:
    void Add(std::function<void()> request, const QObject* context) {
        waiting_.push_back({QPointer<const QObject>(context), context != nullptr, std::move(request)});
        RunWaiting();
    }

    void busyChanged() override {
        if (!IsBusy() && !running_ && !waiting_.empty()) RunLater();
    }

private:
    struct Request {
        QPointer<const QObject> context;
        bool hasContext;
        std::function<void()> run;
    };

    // The work ends inside the command that started it: the requests run
    // once that command has returned to the event loop.
    void RunLater() {
        if (later_) return;
        later_ = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                later_ = false;
                RunWaiting();
            },
            Qt::QueuedConnection);
    }

    void RunWaiting() {
        if (running_ || IsBusy()) return;
        running_ = true;
        while (!IsBusy() && !waiting_.empty()) {
            Request next = std::move(waiting_.front());
            waiting_.pop_front();
            if (!next.hasContext || next.context) RunGuarded(next.run);
        }
        running_ = false;
    }

    std::deque<Request> waiting_;
    bool running_ = false; // a request is running
    bool later_ = false;   // RunWaiting is on its way through the event loop
};

WaitingRequests& Requests() {
    static WaitingRequests requests;
    return requests;
}

} // namespace

void RunWhenIdle(std::function<void()> request, const QObject* context) {
    Requests().Add(std::move(request), context);
}

} // namespace tav
