// Choosing a file to start, and what the window shows of a file the
// controller started.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlist.h"
#include "playlist/playlistpanel.h"
#include "tracks/trackmenus.h"

#include <QAction>
#include <QFileDialog>
#include <mpvplayer/localname.h>

void MainWindow::showStartedFile(const QString &path)
{
    // The engine now runs; each start takes the style of this moment.
    applySubtitleStyle();
    m_trackMenus->clear();
    m_subtitleTracksSeparator->setVisible(true);
    m_playlistPanel->selectEntry(static_cast<int>(playlist().indexOf(path)));
    setWindowTitle(displaytext::windowCaption(path));
}

void MainWindow::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"));
    if (!path.isEmpty()) {
        // The dialog decodes a name that is not UTF-8 with U+FFFD for its
        // bytes; the real file is found again.
        m_controller->playFile(localname::recovered(path));
    }
}
