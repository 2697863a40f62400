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

void TForm1::connectTracksAndDialogs()
{
    m_trackMenus = new TrackMenus(mpv, MenuItem6, MenuItem5, this);
    // Connected after mpvFileLoaded, so the window has taken in the file
    // before its tracks are listed.
    connect(mpv, &TMPVPlayer::OnFileLoaded, m_trackMenus, &TrackMenus::rebuild);
    connect(m_trackMenus, &TrackMenus::trackChosen, mpv, &TMPVPlayer::SelectTrack);
    connect(MenuItem7, &QAction::triggered, this, &TForm1::loadSubtitleFile);

    m_chooseSubtitleFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Load subtitles"));
    };

    connect(MenuItem23, &QAction::triggered, this, &TForm1::showDetails);
    connect(MenuItem8, &QAction::triggered, this, &TForm1::showUrlDialog);
    connect(MenuItem20, &QAction::triggered, this, &TForm1::showConfigDialog);
    connect(MenuItem19, &QAction::triggered, this, &TForm1::showAbout);
}

void TForm1::setSubtitleFileChooser(std::function<QString()> chooser)
{
    m_chooseSubtitleFile = std::move(chooser);
}

void TForm1::loadSubtitleFile()
{
    const QString path = m_chooseSubtitleFile ? m_chooseSubtitleFile() : QString();
    if (path.isEmpty()) {
        return;
    }
    mpv->AddTrack(tracklist::KindSubtitle, path);
    // The engine selects a subtitle file it accepts, and the menus list it
    // when the engine reports the switch. A file it refuses changes nothing,
    // so say so over the picture, where the user is looking.
    if (mpv->LastError() < 0) {
        mpv->SendCommand({QStringLiteral("show-text"),
                          QStringLiteral("Not a subtitle file: %1").arg(QFileInfo(path).fileName()),
                          RefusalShownMs});
    }
}
