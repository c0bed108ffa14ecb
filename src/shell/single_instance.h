#pragma once
// SingleInstance: keeps the program to one running instance per user. The
// first instance listens on a local socket named after the window class
// "Tavrin" and the user id; a later start connects to it, sends the absolute
// path of its file (or an empty text) and ends. The user's clipboard is never
// touched.

#include <QObject>
#include <QString>

class QLocalServer;

namespace tav {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // "Tavrin-<user id>": one name per user, so users do not meet.
    static QString ServerName();

    // Sends path (made absolute; empty stays empty) to a running instance.
    // True when an instance took it; false when none runs.
    static bool HandOff(const QString& path);

    // Becomes the running instance: listens for later starts. A socket left
    // behind by an instance that died is replaced. False when another
    // instance started listening first (hand off to it instead).
    bool Listen();

signals:
    // A later start handed over a path (possibly empty).
    void PathReceived(const QString& path);

private:
    void AcceptConnection();
    QLocalServer* server_ = nullptr;
};

} // namespace tav
