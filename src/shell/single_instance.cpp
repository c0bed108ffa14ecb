#include "shell/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

#include "core/platform/paths.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tav {

Q_LOGGING_CATEGORY(lcInstance, "tavrin.instance")

namespace {
constexpr int kConnectMs = 1000;
constexpr int kTransferMs = 3000;
// A path longer than this is no path; the running instance drops it.
constexpr qint64 kMaxMessage = 1 << 16;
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
    // One line of UTF-8 text; the running instance reads up to the newline.
    socket.write(absolute.toUtf8() + '\n');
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessage) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxMessage);
            if (!line.endsWith('\n')) {
                socket->abort();
                return;
            }
            const QString path = QString::fromUtf8(line.chopped(1));
            socket->disconnectFromServer();
            emit PathReceived(path);
        });
    }
}

} // namespace tav
