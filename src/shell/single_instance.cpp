#include "shell/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

#include "core/app/instance_message.h"
#include "core/platform/paths.h"

#include <memory>
#include <sys/socket.h>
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

bool SingleInstance::PeerIsThisUser(qintptr fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred &&
           cred.uid == ::getuid();
}

bool SingleInstance::HandOff(const QString& path) {
    const QString name = ServerName();
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs)) return false;
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        qCWarning(lcInstance) << "the socket" << name << "belongs to another user; nothing handed over";
        socket.abort();
        return false;
    }
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    socket.write(QByteArray::fromStdString(InstanceMessage(absolute.toUtf8().toStdString())));
    if (!socket.waitForBytesWritten(kTransferMs)) return false;
    // Wait until the running instance has read the line and hung up, so the
    // hand-off is complete when this start ends.
    if (socket.state() == QLocalSocket::ConnectedState) socket.waitForDisconnected(kTransferMs);
    return true;
}

bool SingleInstance::Listen() {
    const QString name = ServerName();
    if (name.isEmpty()) {
        qCWarning(lcInstance) << "no private folder for the socket; running alone";
        return true;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        if (server_->serverError() != QAbstractSocket::AddressInUseError) {
            qCWarning(lcInstance) << "cannot listen:" << server_->errorString();
            return true;  // run alone; later starts will not find this one
        }
        // The name is taken: either a live instance or a socket left by one
        // that died. A live one answers.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kConnectMs) && PeerIsThisUser(probe.socketDescriptor())) {
            probe.abort();
            return false;
        }
        probe.abort();
        QLocalServer::removeServer(name);
        if (!server_->listen(name))
            qCWarning(lcInstance) << "cannot listen:" << server_->errorString();
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnection);
    return true;
}

void SingleInstance::AcceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            qCWarning(lcInstance) << "refused a connection from another user";
            socket->abort();
            continue;
        }
        auto reader = std::make_shared<InstanceMessageReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            // Never more than the reader can take is read at once.
            const QByteArray bytes = socket->read(qint64(kMaxInstanceMessage) + 1);
            const auto state = reader->take({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
            if (state == InstanceMessageReader::State::Waiting) return;
            if (state == InstanceMessageReader::State::Refused) {
                qCWarning(lcInstance) << "refused a message that is no path";
                socket->abort();
                return;
            }
            socket->disconnectFromServer();
            emit PathReceived(QString::fromStdString(reader->path()));
        });
    }
}

} // namespace tav
