#include "editor/full_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace tav {

FullScreenSwitch::FullScreenSwitch(QWidget* form, QWidget* body) : QObject(form), form_(form), body_(body) {}

void FullScreenSwitch::Toggle() {
    if (!host_) {
        host_ = new QWidget(form_, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        host_->setObjectName("FullScreen");
        host_->setWindowTitle(form_->windowTitle());
        host_->setAttribute(Qt::WA_QuitOnClose, false);
        auto* l = new QHBoxLayout(host_);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(body_);
        host_->installEventFilter(this);
        host_->showFullScreen();
        host_->activateWindow();
        return;
    }
    QWidget* host = host_;
    host_ = nullptr;
    form_->layout()->addWidget(body_);
    body_->show();
    // The key that asked for this is still being delivered in host.
    host->hide();
    host->deleteLater();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget())) {
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        sub->window()->activateWindow();
    }
}

bool FullScreenSwitch::eventFilter(QObject* o, QEvent* e) {
    // The full-screen window closed by the window system: back into the
    // form, never away.
    if (o == host_ && e->type() == QEvent::Close) {
        e->ignore();
        Toggle();
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace tav
