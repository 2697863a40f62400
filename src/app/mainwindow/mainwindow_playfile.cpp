// Starting a file.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "tracks/trackmenus.h"

#include <QFileDialog>
#include <QMenu>
#include <mpvplayer/mpvplayer.h>

void TForm1::PlayFile(const QString &path)
{
    IsLoading = true;
    const bool wasRunning = mpv->Initialized();
    mpv->Play(path, 0);
    if (!wasRunning && mpv->Initialized()) {
        // A new engine starts at its own volume; it plays at the window's.
        mpv->SetVolume(m_volume);
    }
    mpv->Resume(false);
    ApplySubtitleStyle();
    CurrentFile = path;
    m_trackMenus->clear();
    Separator2->setVisible(true);
    AddToPlaylist(path, false);
    setWindowTitle(displaytext::WindowCaption(path));
}

void TForm1::MenuItem2Click()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"));
    if (!path.isEmpty()) {
        PlayFile(path);
    }
}
