// The Audio and Subtitles menus: the tracks of the loaded file, and subtitle
// files the user adds to it.
#include "mainwindow/mainwindow.h"
#include "tracks/trackmenus.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <mpvplayer/mpvplayer.h>

namespace {

// How long the engine keeps the refusal over the video.
constexpr int32_t RefusalShownMs = 3000;

} // namespace

void MainWindow::connectTracksAndDialogs()
{
    m_trackMenus = new TrackMenus(m_player, m_audioMenu, m_subtitlesMenu, this);
    // Connected after showLoadedFile, so the window has taken in the file
    // before its tracks are listed.
    connect(m_player, &MpvPlayer::fileLoaded, m_trackMenus, &TrackMenus::rebuild);
    connect(m_trackMenus, &TrackMenus::trackChosen, m_player, &MpvPlayer::selectTrack);
    connect(m_trackMenus, &TrackMenus::trackChosen, this, [this](TrackKind kind, int32_t id) {
        // The item names the track as the user saw it.
        const bool audio = kind != TrackKind::Subtitle;
        for (const QAction *item : (audio ? m_audioMenu : m_subtitlesMenu)->actions()) {
            if (item->isCheckable() && item->data().toInt() == id) {
                showFeedback(audio ? tr("Audio: %1").arg(item->text())
                                   : tr("Subtitles: %1").arg(item->text()));
                return;
            }
        }
    });
    connect(m_loadSubtitleAction, &QAction::triggered, this, &MainWindow::loadSubtitleFile);
    connect(m_player, &MpvPlayer::trackAdded, this,
            [this](TrackKind kind, const QString &path, int code) {
                if (kind == TrackKind::Subtitle && code < 0) {
                    showSubtitleRefusal(path);
                }
            });

    m_chooseSubtitleFile = [this] {
        return QFileDialog::getOpenFileName(this, tr("Load subtitles"));
    };

    connect(m_detailsAction, &QAction::triggered, this, &MainWindow::showDetails);
    connect(m_openUrlAction, &QAction::triggered, this, &MainWindow::showUrlDialog);
    connect(m_configureAction, &QAction::triggered, this, &MainWindow::showConfigDialog);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::setSubtitleFileChooser(std::function<QString()> chooser)
{
    m_chooseSubtitleFile = std::move(chooser);
}

void MainWindow::loadSubtitleFile()
{
    const QString path = m_chooseSubtitleFile ? m_chooseSubtitleFile() : QString();
    if (path.isEmpty()) {
        return;
    }
    // The engine selects a subtitle file it accepts, and the menus list it
    // when the engine reports the switch. A file it refuses changes nothing,
    // so say so over the picture, where the user is looking: at once when the
    // request cannot go out, else when the engine answers (trackAdded).
    if (m_player->addTrack(TrackKind::Subtitle, path) < 0) {
        showSubtitleRefusal(path);
    }
}

void MainWindow::showSubtitleRefusal(const QString &path)
{
    m_player->showText(tr("Not a subtitle file: %1").arg(QFileInfo(path).fileName()),
                       RefusalShownMs);
}
