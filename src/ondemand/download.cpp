/*
 * Downloads a file synchronously: a local network manager issues a GET, and a nested event loop
 * without user input waits for the reply to finish. The size limit is enforced from the progress
 * signal.
 */
#include "ondemand/on_demand_plugin.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tav {

Download OnDemandPlugin::Fetch(const QUrl& url, const QByteArray& userAgent, int timeoutMs, qint64 maxBytes) {
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    Download result;
    QNetworkReply* reply = net.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > maxBytes) {
            result.tooBig = true;
            // Aborting still ends in finished, which quits the loop; tooBig then means neither
            // body nor error is filled.
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!result.tooBig) {
        // The body is read only once the transfer has finished without error.
        if (reply->error() != QNetworkReply::NoError) result.error = reply->errorString();
        else result.body = reply->readAll();
    }
    reply->deleteLater();
    return result;
}

} // namespace tav
