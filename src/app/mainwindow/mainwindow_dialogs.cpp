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

#include <QLineEdit>
#include <mpvplayer/mpvplayer.h>

void TForm1::setDialogs(TInfoDlg *details, TWebDlg *url, TAboutDlg *about)
{
    m_detailsDialog = details;
    m_urlDialog = url;
    m_aboutDialog = about;
    if (m_urlDialog) {
        connect(m_urlDialog, &TWebDlg::UrlChosen, this, &TForm1::playUrl);
    }
}

void TForm1::showDetails()
{
    if (!m_detailsDialog) {
        return;
    }
    // A snapshot of this moment; the dialog does not follow the file.
    const DetailsTexts texts = detailsTexts({mpv->GetVideoWidth(), mpv->GetVideoHeight(), Duration,
                                             mpv->GetFps(), mpv->GetFrameCount(), mpv->TrackList(),
                                             mpv->GetPropertyString("file-format")});
    m_detailsDialog->Edit1->setText(texts.resolution);
    m_detailsDialog->Edit2->setText(texts.duration);
    m_detailsDialog->Edit3->setText(texts.fps);
    m_detailsDialog->Edit4->setText(texts.frames);
    m_detailsDialog->Edit5->setText(texts.videoCodec);
    m_detailsDialog->Edit6->setText(texts.audioCodec);
    m_detailsDialog->Edit7->setText(texts.container);
    m_detailsDialog->ShowDialog();
}

void TForm1::showUrlDialog()
{
    if (m_urlDialog) {
        m_urlDialog->ShowDialog();
    }
}

void TForm1::showConfigDialog()
{
    if (m_configDialog) {
        m_configDialog->ShowDialog();
    }
}

void TForm1::showAbout()
{
    if (!m_aboutDialog) {
        return;
    }
    // The engine names its version only once it runs, which is from the
    // first file on.
    m_aboutDialog->setTexts(aboutTexts(mpv->GetPropertyString("mpv-version")));
    m_aboutDialog->ShowDialog();
}

void TForm1::playUrl(const QString &text)
{
    // Through PlayFile, so an address joins the playlist, names the window and
    // gets its track menus like any file.
    if (const std::optional<QString> url = urlToPlay(text)) {
        PlayFile(*url);
    }
}
