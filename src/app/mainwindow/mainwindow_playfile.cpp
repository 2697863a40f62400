// Starting a file.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "tracks/trackmenus.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <mpvplayer/mpvplayer.h>

void MainWindow::playFile(const QString &path)
{
    m_loading = true;
    m_playbackFailed = false;
    clearStrip();
    const bool wasRunning = m_player->isInitialized();
    m_player->play(path, 0);
    if (!wasRunning && m_player->isInitialized()) {
        // A new engine starts at its own volume; it plays at the window's.
        m_player->setVolume(m_volume);
    }
    // A command the engine refused outright has shown its failure already.
    // Until the engine has opened the file or given up on it, which may take
    // as long as a slow server, the strip says that it is on its way.
    if (!m_playbackFailed) {
        m_player->resume(false);
        if (m_player->isInitialized()) {
            showInStrip(QStringLiteral("Opening %1\u2026")
                            .arg(displaytext::visibleText(displaytext::fileNamePart(path))),
                        path);
        }
    }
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
