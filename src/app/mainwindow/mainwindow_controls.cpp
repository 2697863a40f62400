// The transport buttons, progress bar, volume slider, speed menu, the video
// area's context menu and the keys.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "widgets/clickableimage.h"
#include "widgets/splitterbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>
#include <mpvplayer/mpvplayer.h>

void TForm1::ConnectControls()
{
    for (QToolButton *pair : {SpeedButton1, SpeedButton9}) {
        connect(pair, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    }
    for (QToolButton *pair : {SpeedButton3, SpeedButton10}) {
        connect(pair, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    }
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { mpv->Stop(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { mpv->Seek(-10000, false); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { mpv->Seek(10000, false); });
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm1::ToggleFullscreen);
    for (QAction *item : PopupMenu1->actions()) {
        connect(item, &QAction::triggered, this, [this, item] { MenuSpeedClick(item); });
    }
    connect(MenuItem43, &QAction::triggered, this, [this] { mpv->Resume(false); });
    connect(MenuItem41, &QAction::triggered, this, [this] { mpv->Pause(); });
    connect(MenuItem40, &QAction::triggered, SpeedButton6, &QToolButton::click);
    connect(MenuItem42, &QAction::triggered, MenuItem22, &QAction::trigger);

    for (ClickableImage *image : {Image1, Image2}) {
        connect(image, &ClickableImage::MouseDown, this, &TForm1::Image1MouseDown);
        connect(image, &ClickableImage::MouseMove, this, &TForm1::Image1MouseMove);
        connect(image, &ClickableImage::MouseUp, this, [this] { Image1->Tag = 0; });
    }
    Panel1->installEventFilter(this);
    Panel2->installEventFilter(this);

    connect(mpv, &TMPVPlayer::OnTimeChanged, this, &TForm1::mpvTimeChanged);
    connect(mpv, &TMPVPlayer::OnFileLoaded, this, &TForm1::mpvFileLoaded);
    connect(mpv, &TMPVPlayer::OnEndFile, this, &TForm1::mpvEndFile);
    connect(mpv, &TMPVPlayer::OnMouseMove, this, &TForm1::mpvMouseMove);

    // The window sees every key before the control that has the focus. The
    // filter sits on the application because the native window is made later.
    qApp->installEventFilter(this);
}

void TForm1::SpeedButton1Click()
{
    if (mpv->IsPaused()) {
        mpv->Resume(false);
        SpeedButton9->show();
        SpeedButton1->hide();
    } else {
        mpv->Pause();
        SpeedButton9->hide();
        SpeedButton1->show();
    }
}

void TForm1::SpeedButton3Click()
{
    if (SpeedButton3->isVisible()) {
        // Not the engine's answer: before it runs that is 0, and unmuting
        // would then store silence in config.ini.
        SavedVolume = CurrentVolume();
        SavedVolumeWidth = Image2->width();
        SpeedButton3->hide();
        SpeedButton10->show();
        SetVolume(0);
        Image2->resize(0, Image2->height());
    } else {
        SpeedButton3->show();
        SpeedButton10->hide();
        SetVolume(SavedVolume);
        Image2->resize(SavedVolumeWidth, Image2->height());
    }
}

void TForm1::SpeedButton5Click()
{
    PopupMenu1->popup(SpeedButton5->mapToGlobal(QPoint(0, SpeedButton5->height())));
}

void TForm1::MenuSpeedClick(QAction *item)
{
    mpv->SetSpeed(static_cast<uint16_t>(item->data().toInt()));
}

void TForm1::SetVolumeFromSlider(int x)
{
    const int volume =
        std::clamp(displaytext::RoundedRatio(int64_t{x} * 100, Image1->width()), 0, 100);
    SetVolume(static_cast<uint8_t>(volume));
    Image2->resize(std::max(0, x), Image2->height());
}

void TForm1::Image1MouseDown(ClickableImage *, int x)
{
    SetVolumeFromSlider(x);
    Image1->Tag = 999;
}

void TForm1::Image1MouseMove(ClickableImage *, int x)
{
    if (Image1->Tag == 999) {
        SetVolumeFromSlider(x);
    }
}

void TForm1::Panel1MouseDown(int x)
{
    mpv->Seek(displaytext::RoundedRatio(int64_t{x} * Duration, Panel1->width()), true);
}

void TForm1::mpvTimeChanged(QObject *, int32_t position)
{
    Panel2->resize(displaytext::RoundedRatio(int64_t{Panel1->width()} * position, Duration),
                   Panel2->height());
    CurTime->setText(displaytext::FormatTime(position));
}

void TForm1::mpvFileLoaded(QObject *)
{
    IsLoading = false;
    Duration = mpv->GetDurationMs();
    TotalTime->setText(displaytext::FormatTime(Duration));
}

void TForm1::mpvMouseMove(QObject *, Qt::KeyboardModifiers, int, int y)
{
    if (StatusBar1->isVisible()) {
        return;
    }
    Panel3->setVisible(y > height() - Panel3->height());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Every key reaches the native window once, before it goes on to the
        // focused control (and, ignored, to its parents); it is not swallowed.
        if (IsOwnNativeWindow(watched)) {
            FormKeyDown(*static_cast<QKeyEvent *>(event));
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == Panel1 || watched == Panel2) {
            Panel1MouseDown(static_cast<QMouseEvent *>(event)->position().toPoint().x());
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::IsOwnNativeWindow(const QObject *object) const
{
    // Keys typed over the video arrive at the player's own native window, a
    // child of ours.
    for (auto *window = qobject_cast<const QWindow *>(object); window; window = window->parent()) {
        if (window == windowHandle()) {
            return true;
        }
    }
    return false;
}

void TForm1::FormKeyDown(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_S && event.modifiers() == Qt::NoModifier) {
        MenuItem22->trigger();
    } else if (key == Qt::Key_Escape && IsFullscreen) {
        LeaveFullscreen();
    } else if (key == Qt::Key_F) {
        ToggleFullscreen();
    } else if (key == Qt::Key_Space) {
        if (mpv->IsPaused()) {
            mpv->Resume(false);
        } else {
            mpv->Pause();
        }
    }
}
