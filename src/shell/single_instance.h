#pragma once
// SingleInstance: keeps the program to one running instance per user. The
// first instance listens on a local socket named after the window class
// "Tavrin" and the user id, in a folder only the user can enter (see
// PrivateRuntimeDir); a later start connects to it, sends the absolute path
// of its file (or an empty text) and ends once the running instance has
// taken it. Each side checks that the other runs as the same user before
// it trusts it: a path goes only to the user's own instance, and is taken
// only from the user's own starts. The user's clipboard is never touched.
// What travels over the socket, and how long a connection may last, is the
// core's InstanceServer and HandOverPath; this object ties them to the
// window's event loop.

#include "core/app/instance_channel.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>

class QSocketNotifier;

namespace tav {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // <private runtime folder>/Tavrin-<user id>; empty when no private
    // folder can be had (the program then runs alone).
    static QString ServerName();

    // Sends path (made absolute; empty stays empty) to a running instance.
    // True when an instance took it (its receipt came); false when none
    // runs, when the one that answers is another user's (which is told
    // nothing), or when it did not take the path in time (logged).
    static bool HandOff(const QString& path);

    // Becomes the running instance: listens for later starts. A socket left
    // behind by an instance that died is replaced. False when another
    // instance started listening first (hand off to it instead).
    bool Listen();

signals:
    // A later start handed over a path (possibly empty).
    void PathReceived(const QString& path);

private:
    // Takes every pending connection, unless the listener rests.
    void AcceptConnections();
    // Follows what the server changed: stops watching the connections it
    // ended, watches those it added, sets the timer of the next time limit
    // and hands on the paths taken.
    void Apply(const InstanceServer::Changes& changes);

    std::unique_ptr<LocalListener> listener_;
    InstanceServer server_;
    // Declared after the listener: it goes first, and stops watching the
    // listener's descriptor before that is closed.
    std::unique_ptr<QSocketNotifier> listenerNotifier_;
    // The connections watched, by descriptor.
    std::map<int, QSocketNotifier*> watched_;
    // Fires at the next connection's time limit; at the end of the
    // listener's rest.
    QTimer expiry_, rest_;
};

} // namespace tav
