// Starting a file, and the playlist entries it adds.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "widgets/splitterbar.h"

#include <QFileDialog>
#include <QMenu>
#include <QTableWidget>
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

void TForm1::AddToPlaylist(const QString &entry, bool showPanel)
{
    if (showPanel) {
        Splitter1->setVisible(true);
        SG->setVisible(true);
    }
    qsizetype index = PlaylistIndexOf(entry);
    if (index < 0) {
        Playlist.append(entry);
        index = Playlist.size() - 1;
        // The grid keeps no empty rows once entries are added.
        SG->setRowCount(static_cast<int>(Playlist.size()));
        SG->setItem(static_cast<int>(index), 0,
                    new QTableWidgetItem(QString::number(Playlist.size())));
        SG->setItem(static_cast<int>(index), 1, new QTableWidgetItem(entry));
    }
    SG->selectRow(static_cast<int>(index));
}

qsizetype TForm1::PlaylistIndexOf(const QString &entry) const
{
    // Entries are compared ignoring letter case, so no two differ only in it.
    for (qsizetype i = 0; i < Playlist.size(); ++i) {
        if (Playlist.at(i).compare(entry, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}
