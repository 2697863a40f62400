// Starting a file, and the playlist entries it adds.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "tracks/trackmenus.h"
#include "widgets/splitterbar.h"

#include <QFileDialog>
#include <QMenu>
#include <QTableWidget>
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
