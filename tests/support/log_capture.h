#pragma once
// LogCapture: the lines the windows write to a Qt logging category, caught
// for as long as the object lives (one at a time), so a test can see that
// a failure kept its cause. Lines of other categories go on as before.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace tav::test {

class LogCapture {
public:
    explicit LogCapture(const char* category) : category_(category) {
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines;

private:
    static LogCapture*& current() {
        static LogCapture* c = nullptr;
        return c;
    }
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        LogCapture* c = current();
        if (c && context.category && c->category_ == context.category) c->lines << message;
        else if (c && c->previous_) c->previous_(type, context, message);
    }
    QString category_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace tav::test
