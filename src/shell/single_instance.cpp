#include "shell/single_instance.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include "core/platform/local_socket.h"
#include "core/platform/paths.h"

#include <unistd.h>

namespace tav {

Q_LOGGING_CATEGORY(lcInstance, "tavrin.instance")

namespace {
constexpr int kConnectMs = 1000;
constexpr int kTransferMs = 3000;

// Milliseconds from now until when, rounded up, so that a timer set to it
// never fires early.
int MsUntil(InstanceServer::Clock::time_point when) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - InstanceServer::Clock::now()).count();
    return int(std::max<decltype(ms)>(ms, 0));
}
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    expiry_.setSingleShot(true);
    rest_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, [this] { Apply(server_.Expire(InstanceServer::Clock::now())); });
    connect(&rest_, &QTimer::timeout, this, [this] {
        listenerNotifier_->setEnabled(true);
        AcceptConnections();
    });
}

SingleInstance::~SingleInstance() {
    // Each watched descriptor is still open: stop watching it before the
    // server closes it.
    for (const auto& [fd, notifier] : watched_) delete notifier;
}

QString SingleInstance::ServerName() {
    const std::string folder = PrivateRuntimeDir();
    if (folder.empty()) return {};
    return QString::fromStdString(folder) + QString("/Tavrin-%1").arg(::getuid());
}

bool SingleInstance::HandOff(const QString& path) {
    const QString name = ServerName();
    if (name.isEmpty()) return false;
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    switch (HandOverPath(name.toStdString(), absolute.toUtf8().toStdString(), kConnectMs, kTransferMs)) {
    case HandOver::Taken: return true;
    case HandOver::NobodyListens: return false;
    case HandOver::NotTheUsers:
        qCWarning(lcInstance) << "the socket" << name << "belongs to another user; nothing handed over";
        return false;
    case HandOver::NotTaken:
        qCWarning(lcInstance) << "the running instance did not take" << absolute << "in time";
        return false;
    }
    return false;
}

bool SingleInstance::Listen() {
    const QString name = ServerName();
    if (name.isEmpty()) {
        qCWarning(lcInstance) << "no private folder for the socket; running alone";
        return true;
    }
    listener_ = std::make_unique<LocalListener>(name.toStdString(), kConnectMs);
    switch (listener_->state()) {
    case LocalListener::State::InUse: return false;
    case LocalListener::State::Failed:
        // The cause is in the log; later starts will not find this one.
        qCWarning(lcInstance) << "cannot listen at" << name << "; running alone";
        return true;
    case LocalListener::State::Listening: break;
    }
    listenerNotifier_ = std::make_unique<QSocketNotifier>(listener_->fd(), QSocketNotifier::Read);
    connect(listenerNotifier_.get(), &QSocketNotifier::activated, this, &SingleInstance::AcceptConnections);
    return true;
}

void SingleInstance::AcceptConnections() {
    Apply(server_.Accept(*listener_, InstanceServer::Clock::now()));
    if (const auto until = server_.RestingUntil()) {
        // Nothing to take until descriptors are free again: the pending
        // connection would wake the listener at once, again and again.
        listenerNotifier_->setEnabled(false);
        rest_.start(MsUntil(*until));
    }
}

void SingleInstance::Apply(const InstanceServer::Changes& changes) {
    for (int fd : changes.ended) {
        const auto it = watched_.find(fd);
        if (it == watched_.end()) continue;
        it->second->setEnabled(false);
        it->second->deleteLater();
        watched_.erase(it);
    }
    for (int fd : changes.added) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        watched_[fd] = notifier;
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { Apply(server_.Read(fd)); });
    }
    if (const auto next = server_.NextExpiry()) expiry_.start(MsUntil(*next));
    else expiry_.stop();
    // Last: opening a path may run a nested event loop, which may come back
    // here.
    for (const std::string& path : changes.taken) emit PathReceived(QString::fromStdString(path));
}

} // namespace tav
