// The playlist panel beside the video, the files dropped on the window, the
// advance at the end of a file and the playlist files.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playlist/playlist.h"
#include "playlist/playlistfile.h"
#include "playlist/playlistloader.h"
#include "playlist/playlistmodel.h"
#include "playlist/playlistpanel.h"
#include "widgets/splitterbar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>

namespace {

constexpr int PanelWidth = 200;

const QString &playlistFilter()
{
    static const QString filter = QStringLiteral("Quorvin Playlist .QPL (*.qpl)");
    return filter;
}

// The dialogs add the extension to a name typed without one.
QString askPlaylistPath(QWidget *parent, QFileDialog::AcceptMode mode, const QString &title)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setNameFilter(playlistFilter());
    dialog.setDefaultSuffix(playlistfile::extension.sliced(1));
    // Saving over a playlist is the usual way to update it: no question asked.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

void TForm1::createPlaylistPanel(QWidget *parent)
{
    m_playlistPanel = new PlaylistPanel(parent);
    m_playlistPanel->setObjectName(QStringLiteral("playlistPanel"));
    m_playlistPanel->setFixedWidth(PanelWidth);
    m_playlistPanel->hide();
    SG = m_playlistPanel->view();

    connect(m_playlistPanel, &PlaylistPanel::entryActivated, this, &TForm1::playEntry);
    connect(m_playlistPanel, &PlaylistPanel::filesDropped, this, &TForm1::addDroppedFiles);
    connect(m_playlistPanel, &PlaylistPanel::saveRequested, this, &TForm1::savePlaylist);
    connect(m_playlistPanel, &PlaylistPanel::loadRequested, this, &TForm1::loadPlaylist);
    connect(m_playlistPanel, &PlaylistPanel::clearRequested, this, &TForm1::clearPlaylist);

    m_playlistLoader = new PlaylistLoader(this);
    connect(m_playlistLoader, &PlaylistLoader::finished, this, &TForm1::takeLoadedPlaylist);

    // Files dropped anywhere but on the visible panel (which takes its own)
    // play; the video area included.
    setAcceptDrops(true);
}

const Playlist &TForm1::playlist() const
{
    return m_playlistPanel->model()->playlist();
}

void TForm1::setPlaylistPathQuestions(PathQuestion askSavePath, PathQuestion askLoadPath)
{
    m_askSavePath = std::move(askSavePath);
    m_askLoadPath = std::move(askLoadPath);
}

void TForm1::AddToPlaylist(const QString &entry, bool showPanel)
{
    if (showPanel) {
        Splitter1->setVisible(true);
        m_playlistPanel->setVisible(true);
    }
    m_playlistPanel->selectEntry(m_playlistPanel->model()->add(entry));
}

qsizetype TForm1::PlaylistIndexOf(const QString &entry) const
{
    return playlist().indexOf(entry);
}

void TForm1::SpeedButton4Click()
{
    // Whether the panel is meant to show, not whether it is on screen now.
    const bool show = m_playlistPanel->isHidden();
    m_playlistPanel->setVisible(show);
    Splitter1->setVisible(show);
}

void TForm1::playEntry(int index)
{
    if (index < 0 || index >= playlist().size()) {
        return;
    }
    // A copy: the entry must outlive whatever PlayFile does to the list.
    const QString entry = playlist().at(index);
    PlayFile(entry);
}

void TForm1::mpvEndFile(QObject *, int32_t)
{
    if (IsLoading) {
        return; // the end of the file that PlayFile is replacing
    }
    // Not in the list (cleared or replaced since it started): the first entry.
    playEntry(static_cast<int>(playlist().nextIndex(CurrentFile)));
}

void TForm1::addDroppedFiles(const QStringList &files)
{
    for (const QString &file : files) {
        AddToPlaylist(file, true);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QStringList files = PlaylistPanel::droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    PlayFile(files.constFirst());
}

QString TForm1::askPlaylistSavePath()
{
    return m_askSavePath ? m_askSavePath()
                         : askPlaylistPath(this, QFileDialog::AcceptSave, tr("Save Playlist"));
}

QString TForm1::askPlaylistLoadPath()
{
    return m_askLoadPath ? m_askLoadPath()
                         : askPlaylistPath(this, QFileDialog::AcceptOpen, tr("Load Playlist"));
}

void TForm1::savePlaylist()
{
    const QString chosen = askPlaylistSavePath();
    if (chosen.isEmpty()) {
        return;
    }
    QString error;
    if (!playlistfile::writeFile(playlistfile::withExtension(chosen), playlist().entries(),
                                 &error)) {
        showPlaylistError(error);
    }
}

void TForm1::loadPlaylist()
{
    const QString path = askPlaylistLoadPath();
    if (path.isEmpty()) {
        return;
    }
    // A second file chosen while a large one is still being read is dropped:
    // the first one's result would replace it a moment later anyway.
    m_playlistLoader->load(path);
}

void TForm1::takeLoadedPlaylist()
{
    PlaylistLoader::Result result = m_playlistLoader->takeResult();
    switch (result.status) {
    case playlistfile::ReadResult::Status::NotAPlaylist:
        showPlaylistError(QStringLiteral("Invalid playlist format"));
        return;
    case playlistfile::ReadResult::Status::Unreadable:
        showPlaylistError(result.errorText);
        return;
    case playlistfile::ReadResult::Status::Ok:
        break;
    }
    const qsizetype count = result.playlist.size();
    // One step however long the list: the grid is told once, not per entry.
    // A file of the header alone leaves the grid as Clear does.
    m_playlistPanel->model()->replaceAll(std::move(result.playlist));
    if (count > 0) {
        Splitter1->setVisible(true);
        m_playlistPanel->setVisible(true);
        m_playlistPanel->selectEntry(static_cast<int>(count - 1));
    }
}

void TForm1::clearPlaylist()
{
    m_playlistPanel->model()->clear();
}

void TForm1::showPlaylistError(const QString &text)
{
    QMessageBox::warning(this, QLatin1String(displaytext::ProgramTitle), text);
}
