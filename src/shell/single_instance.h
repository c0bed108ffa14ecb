#pragma once
// SingleInstance: keeps the program to one running instance per user. The
// first instance listens on a local socket named after the window class
// "Tavrin" and the user id, in a folder only the user can enter (see
// PrivateRuntimeDir); a later start connects to it, sends the absolute path
// of its file (or an empty text) and ends. Each side checks that the other
// runs as the same user before it trusts it: a path goes only to the user's
// own instance, and is taken only from the user's own starts. The user's
// clipboard is never touched.

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace tav {

class LocalListener;
class UniqueFd;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // <private runtime folder>/Tavrin-<user id>; empty when no private
    // folder can be had (the program then runs alone).
    static QString ServerName();
    // Whether the peer of the connected local socket fd runs as this user.
    static bool PeerIsThisUser(qintptr fd);

    // Sends path (made absolute; empty stays empty) to a running instance.
    // True when an instance took it; false when none runs (or the one that
    // answers is another user's, which is told nothing).
    static bool HandOff(const QString& path);

    // Becomes the running instance: listens for later starts. A socket left
    // behind by an instance that died is replaced. False when another
    // instance started listening first (hand off to it instead).
    bool Listen();

signals:
    // A later start handed over a path (possibly empty).
    void PathReceived(const QString& path);

private:
    // Takes every pending connection; those of another user are refused.
    void AcceptConnections();
    // Reads the connection's message as its bytes arrive, never waiting for
    // them, and hangs up once it is complete, refused or the peer is gone.
    void WatchConnection(UniqueFd fd);

    std::unique_ptr<LocalListener> listener_;
    // Declared after the listener: it goes first, and stops watching the
    // listener's descriptor before that is closed.
    std::unique_ptr<QSocketNotifier> listenerNotifier_;
};

} // namespace tav
