// Starting a file.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "tracks/trackmenus.h"

#include <QFileDialog>
#include <QMenu>
#include <mpvplayer/mpvplayer.h>

void MainWindow::playFile(const QString &path)
{
    m_loading = true;
    const bool wasRunning = m_player->isInitialized();
    m_player->play(path, 0);
    if (!wasRunning && m_player->isInitialized()) {
        // A new engine starts at its own volume; it plays at the window's.
        m_player->setVolume(m_volume);
    }
    m_player->resume(false);
    applySubtitleStyle();
    m_currentFile = path;
    m_trackMenus->clear();
    m_subtitleTracksSeparator->setVisible(true);
    addToPlaylist(path, false);
    setWindowTitle(displaytext::windowCaption(path));
}

void MainWindow::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"));
    if (!path.isEmpty()) {
        playFile(path);
    }
}
