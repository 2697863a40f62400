// Starting a file.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "tracks/trackmenus.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <mpvplayer/localname.h>
#include <mpvplayer/mediaaddress.h>
#include <mpvplayer/mpvplayer.h>

void MainWindow::playFile(const QString &path)
{
    if (refusesToPlay(path)) {
        return;
    }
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
        // The dialog decodes a name that is not UTF-8 with U+FFFD for its
        // bytes; the real file is found again.
        playFile(localname::recovered(path));
    }
}

bool MainWindow::refusesToPlay(const QString &path)
{
    if (mediaaddress::engineName(path)) {
        return false;
    }
    // Whatever plays goes on: nothing was handed to the engine. The whole
    // name is shown, since its last part ("3" of "fdclose://3") says little.
    const QString text = QStringLiteral("Cannot play %1: %2")
                             .arg(displaytext::visibleText(path), mediaaddress::RefusalReason);
    m_playbackErrorLabel->setText(text);
    m_playbackErrorLabel->setToolTip(displaytext::visibleText(path));
    if (!m_statusStrip->isVisible()) {
        showNotice(text); // fullscreen hides the strip
    }
    return true;
}
