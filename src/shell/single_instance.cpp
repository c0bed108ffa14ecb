#include "shell/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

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
    return QString("Tavrin-%1").arg(::getuid());
}

bool SingleInstance::HandOff(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(kConnectMs)) return false;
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
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(ServerName())) {
        if (server_->serverError() != QAbstractSocket::AddressInUseError) {
            qCWarning(lcInstance) << "cannot listen:" << server_->errorString();
            return true;  // run alone; later starts will not find this one
        }
        // The name is taken: either a live instance or a socket left by one
        // that died. A live one answers.
        QLocalSocket probe;
        probe.connectToServer(ServerName());
        if (probe.waitForConnected(kConnectMs)) {
            probe.abort();
            return false;
        }
        QLocalServer::removeServer(ServerName());
        if (!server_->listen(ServerName()))
            qCWarning(lcInstance) << "cannot listen:" << server_->errorString();
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnection);
    return true;
}

void SingleInstance::AcceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
