// The menu commands that show the details, URL, configuration and about
// dialogs, and what the window does with their answers.
#include "dialogs/aboutdialog.h"
#include "dialogs/abouttexts.h"
#include "dialogs/configdialog.h"
#include "dialogs/detailsdialog.h"
#include "dialogs/detailstexts.h"
#include "dialogs/urldialog.h"
#include "dialogs/urlrule.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "settings/settings.h"

#include <QLineEdit>
#include <mpvplayer/mpvplayer.h>

void MainWindow::setDialogs(DetailsDialog *details, UrlDialog *url, AboutDialog *about)
{
    m_detailsDialog = details;
    m_urlDialog = url;
    m_aboutDialog = about;
    if (m_urlDialog) {
        connect(m_urlDialog, &UrlDialog::urlChosen, this, &MainWindow::playUrl);
    }
}

void MainWindow::showDetails()
{
    if (!m_detailsDialog) {
        return;
    }
    // A snapshot of this moment; the dialog does not follow the file.
    const MediaDetails details = m_player->mediaDetails();
    const DetailsTexts texts =
        detailsTexts({details.width, details.height, m_controller->duration(), details.fps,
                      details.frameCount, details.tracks, details.fileFormat});
    m_detailsDialog->resolutionEdit()->setText(texts.resolution);
    m_detailsDialog->durationEdit()->setText(texts.duration);
    m_detailsDialog->fpsEdit()->setText(texts.fps);
    m_detailsDialog->frameCountEdit()->setText(texts.frames);
    m_detailsDialog->videoCodecEdit()->setText(texts.videoCodec);
    m_detailsDialog->audioCodecEdit()->setText(texts.audioCodec);
    m_detailsDialog->containerEdit()->setText(texts.container);
    m_detailsDialog->showDialog();
}

void MainWindow::showUrlDialog()
{
    if (m_urlDialog) {
        m_urlDialog->showDialog();
    }
}

void MainWindow::showConfigDialog()
{
    if (m_configDialog) {
        // An open dialog keeps what the user is typing.
        if (!m_configDialog->isVisible()) {
            m_configDialog->edit(m_settings->values());
        }
        m_configDialog->showDialog();
    }
}

void MainWindow::showAbout()
{
    if (!m_aboutDialog) {
        return;
    }
    // The engine names its version only once it runs, which is from the
    // first file on.
    m_aboutDialog->setTexts(aboutTexts(m_player->engineVersion()));
    m_aboutDialog->showDialog();
}

void MainWindow::playUrl(const QString &text)
{
    // Through playFile, so an address joins the playlist, names the window and
    // gets its track menus like any file.
    if (const std::optional<QString> url = urlToPlay(text)) {
        m_controller->playFile(*url);
    }
}
