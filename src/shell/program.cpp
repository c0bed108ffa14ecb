// Program entry: the application and its main window.
#include "core/base/ui.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QString::fromUtf8(tav::kAppTitle));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
