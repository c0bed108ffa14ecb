/*
 * Builds the frameless welcome window and the about box from one base, FaceWindow, which lays the
 * picture, the contact lines, the web label and the notice over one another, loads the picture
 * from the resources and centres the window on the primary screen. The splash closes itself after
 * kShowMs through a single-shot timer; the about box closes when its picture is clicked and
 * reports that click. Each subclass passes only its own memo height and label positions.
 */
#include "shell/flash_form.h"

#include "core/base/ui.h"
#include "core/codec/jpeg.h"
#include "core/platform/paths.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/display_text.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

namespace tav {

namespace {
constexpr int kWidth = 350;
constexpr int kHeight = 252;

// The maker's contact lines shown on the splash and the about box.
constexpr const char* kWebAddress = "https://tavrin.example/";
constexpr const char* kPostalLines = "欧澜维森花型设计系统 1.0\n电脑提花横机花型设计软件";
constexpr const char* kNotice = "本软件受著作权法保护";

} // namespace

FaceWindow::FaceWindow(QWidget* parent, int memoHeight, int webTop, int noticeTop) : QDialog(parent) {
    setWindowTitle(U("欢迎画面"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);

    imgFace_ = new QLabel(this);
    imgFace_->setObjectName("imgFace");
    imgFace_->setGeometry(0, 0, kWidth, kHeight);

    memAddress_ = new QPlainTextEdit(this);
    memAddress_->setObjectName("memAddress");
    memAddress_->setGeometry(16, 160, 286, memoHeight);
    memAddress_->setReadOnly(true);
    memAddress_->setFrameShape(QFrame::NoFrame);
    memAddress_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memAddress_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memAddress_->setPlainText(U(kPostalLines) + "\n ");

    lbWeb_ = new QLabel(QString::fromUtf8(kWebAddress), this);
    lbWeb_->setObjectName("lbWeb");
    lbWeb_->setGeometry(16, webTop, 200, 13);
    // The transparent background lets the picture show through behind the text.
    lbWeb_->setStyleSheet("color: blue; text-decoration: underline; background: transparent;");

    lbNotice_ = new QLabel(U(kNotice), this);
    lbNotice_->setObjectName("lbNotice");
    lbNotice_->setGeometry(16, noticeTop, 200, 12);
    lbNotice_->setStyleSheet("background: transparent;");

    // The window takes the picture's size; without its picture it opens
    // all the same, once the error box said why.
    RunGuarded([this] {
        const QPixmap picture = QPixmap::fromImage(BitmapToImage(LoadJpegResource(ResourceDir(), "FLASH_IMAGE")));
        imgFace_->setPixmap(picture);
        imgFace_->resize(picture.size());
        // The window takes the picture's size before it is centred below, so the centring uses the
        // final size; without a picture it keeps 350 by 252.
        setFixedSize(picture.size());
    });
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmLoginFace::TfrmLoginFace(QWidget* parent) : FaceWindow(parent, 41, 207, 226) {
    setObjectName("frmLoginFace");
    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setSingleShot(true);
    timer1_->setInterval(kShowMs);
    connect(timer1_, &QTimer::timeout, this, &QDialog::accept);
}

void TfrmLoginFace::showEvent(QShowEvent* event) {
    FaceWindow::showEvent(event);
    // Started on each show, so the timer counts from when the window appears rather than from
    // construction.
    timer1_->start();
}

TfrmAboutForm::TfrmAboutForm(QWidget* parent) : FaceWindow(parent, 50, 208, 227) {
    setObjectName("frmAboutForm");
    imgFace_->installEventFilter(this);
}

bool TfrmAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgFace_ && event->type() == QEvent::MouseButtonRelease) {
        clicked_ = true;
        accept();
        // Consumed so the label does not handle the release itself; all other events go on to the
        // base filter.
        return true;
    }
    return FaceWindow::eventFilter(watched, event);
}

bool TfrmAboutForm::Execute() {
    // Reset on each run, so a close by any other way, such as Escape, returns false.
    clicked_ = false;
    exec();
    return clicked_;
}

void ShowSplash() {
    TfrmLoginFace splash;
    splash.exec();
}

bool ShowAboutBox(QWidget* parent) {
    TfrmAboutForm about(parent);
    return about.Execute();
}

} // namespace tav
