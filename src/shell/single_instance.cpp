#include "shell/single_instance.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include "core/app/instance_message.h"
#include "core/platform/local_socket.h"
#include "core/platform/paths.h"

#include <array>
#include <unistd.h>

namespace tav {

Q_LOGGING_CATEGORY(lcInstance, "tavrin.instance")

namespace {
constexpr int kConnectMs = 1000;
constexpr int kTransferMs = 3000;
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}
SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName() {
    const std::string folder = PrivateRuntimeDir();
    if (folder.empty()) return {};
    return QString::fromStdString(folder) + QString("/Tavrin-%1").arg(::getuid());
}

bool SingleInstance::PeerIsThisUser(qintptr fd) { return fd >= 0 && PeerUid(int(fd)) == ::getuid(); }

bool SingleInstance::HandOff(const QString& path) {
    const QString name = ServerName();
    if (name.isEmpty()) return false;
    const UniqueFd socket = ConnectLocal(name.toStdString(), kConnectMs);
    if (!socket) return false;
    if (!PeerIsThisUser(socket.get())) {
        qCWarning(lcInstance) << "the socket" << name << "belongs to another user; nothing handed over";
        return false;
    }
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    const std::string message = InstanceMessage(absolute.toUtf8().toStdString());
    if (!WriteAllLocal(socket.get(), {reinterpret_cast<const uint8_t*>(message.data()), message.size()}, kTransferMs))
        return false;
    // Wait until the running instance has read the line and hung up, so the
    // hand-off is complete when this start ends.
    WaitForHangUp(socket.get(), kTransferMs);
    return true;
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
    while (UniqueFd fd = listener_->Accept()) {
        if (!PeerIsThisUser(fd.get())) {
            qCWarning(lcInstance) << "refused a connection from another user";
            continue;
        }
        WatchConnection(std::move(fd));
    }
}

void SingleInstance::WatchConnection(UniqueFd fd) {
    struct Connection {
        UniqueFd fd;
        InstanceMessageReader reader;
    };
    auto connection = std::make_shared<Connection>(Connection{std::move(fd), {}});
    auto* notifier = new QSocketNotifier(connection->fd.get(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, connection] {
        if (!connection->fd) return;  // an activation that was on its way before the hang-up
        const auto hangUp = [&] {
            notifier->setEnabled(false);
            notifier->deleteLater();
            connection->fd.reset();
        };
        // A piece at a time: a message too long is refused before much more
        // of it is read.
        std::array<uint8_t, 4096> bytes;
        const ReadResult read = ReadAvailable(connection->fd.get(), bytes);
        if (read.state == ReadState::Nothing) return;
        if (read.state == ReadState::Closed) return hangUp();
        const auto state = connection->reader.take(std::span(bytes).first(read.size));
        if (state == InstanceMessageReader::State::Waiting) return;
        hangUp();
        if (state == InstanceMessageReader::State::Refused) {
            qCWarning(lcInstance) << "refused a message that is no path";
            return;
        }
        emit PathReceived(QString::fromStdString(connection->reader.path()));
    });
}

} // namespace tav
