// Starting a file.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"

#include <QFileDialog>
#include <QMenu>
#include <mpvplayer/mpvplayer.h>

namespace {

// Frees the run-time track items of a menu: the actions it owns that have no
// name, last to first. The named fixed items stay.
void removeTrackItems(QMenu *menu)
{
    const QList<QAction *> items = menu->findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        QAction *item = *it;
        if (item->objectName().isEmpty() && item != menu->menuAction()) {
            delete item;
        }
    }
}

} // namespace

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
    removeTrackItems(MenuItem5);
    Separator2->setVisible(true);
    removeTrackItems(MenuItem6);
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
