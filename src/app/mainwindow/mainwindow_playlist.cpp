// The playlist panel beside the video, the files dropped on the window and
// the playlist files.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "playlist/m3ufile.h"
#include "playlist/playlist.h"
#include "playlist/playlistfile.h"
#include "playlist/playlistformats.h"
#include "playlist/playlistloader.h"
#include "playlist/playlistmodel.h"
#include "playlist/playlistpanel.h"
#include "widgets/splitterbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <algorithm>
#include <mpvplayer/localname.h>

namespace {

constexpr int PanelWidth = 200;

// The program's own format comes first: the one a name typed without an
// extension gets, and the one the dialogs open on.
QString ownFilter()
{
    return QCoreApplication::translate("MainWindow", "Quorvin Playlist .QPL (*.qpl)");
}

QString m3u8Filter()
{
    return QCoreApplication::translate("MainWindow", "M3U8 Playlist (*.m3u8)");
}

QString otherPlayersFilter()
{
    return QCoreApplication::translate("MainWindow",
                                       "Other players' playlists (*.m3u *.m3u8 *.pls)");
}

// The dialogs add the extension to a name typed without one: ".m3u8" while
// saving under that filter, ".qpl" otherwise.
QString askPlaylistPath(QWidget *parent, QFileDialog::AcceptMode mode, const QString &title)
{
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({ownFilter(), saving ? m3u8Filter() : otherPlayersFilter()});
    dialog.setDefaultSuffix(playlistfile::extension.sliced(1));
    if (saving) {
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
                dialog.setDefaultSuffix(filter == m3u8Filter() ? m3ufile::utf8Extension.sliced(1)
                                                               : playlistfile::extension.sliced(1));
            });
    }
    // Saving over a playlist is the usual way to update it: no question asked.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

void MainWindow::createPlaylistPanel(QWidget *parent)
{
    m_playlistPanel = new PlaylistPanel(parent);
    m_playlistPanel->setObjectName(QStringLiteral("playlistPanel"));
    m_playlistPanel->setFixedWidth(PanelWidth);
    m_playlistPanel->hide();
    m_playlistGrid = m_playlistPanel->view();

    connect(m_playlistPanel, &PlaylistPanel::entryActivated, this,
            [this](int index) { m_controller->playEntry(index); });
    connect(m_playlistPanel, &PlaylistPanel::filesDropped, this, &MainWindow::addDroppedFiles);
    connect(m_playlistPanel, &PlaylistPanel::saveRequested, this, &MainWindow::savePlaylist);
    connect(m_playlistPanel, &PlaylistPanel::loadRequested, this, &MainWindow::loadPlaylist);
    connect(m_playlistPanel, &PlaylistPanel::clearRequested, this, &MainWindow::clearPlaylist);

    m_playlistLoader = new PlaylistLoader(this);
    connect(m_playlistLoader, &PlaylistLoader::finished, this, &MainWindow::takeLoadedPlaylist);

    // Files dropped anywhere but on the visible panel (which takes its own)
    // play; the video area included.
    setAcceptDrops(true);
}

const Playlist &MainWindow::playlist() const
{
    return m_playlistPanel->model()->playlist();
}

void MainWindow::setPlaylistPathQuestions(PathQuestion askSavePath, PathQuestion askLoadPath)
{
    m_askSavePath = std::move(askSavePath);
    m_askLoadPath = std::move(askLoadPath);
}

void MainWindow::addToPlaylist(const QString &entry, bool showPanel)
{
    if (showPanel) {
        m_playlistSplitter->setVisible(true);
        m_playlistPanel->setVisible(true);
    }
    m_playlistPanel->selectEntry(m_playlistPanel->model()->add(entry));
}

qsizetype MainWindow::playlistIndexOf(const QString &entry) const
{
    return playlist().indexOf(entry);
}

void MainWindow::togglePlaylist()
{
    // Whether the panel is meant to show, not whether it is on screen now.
    const bool show = m_playlistPanel->isHidden();
    m_playlistPanel->setVisible(show);
    m_playlistSplitter->setVisible(show);
}

void MainWindow::addDroppedFiles(const QStringList &files)
{
    for (const QString &file : files) {
        addToPlaylist(file, true);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = PlaylistPanel::droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    m_controller->playFile(files.constFirst());
}

QString MainWindow::askPlaylistSavePath()
{
    return m_askSavePath ? m_askSavePath()
                         : askPlaylistPath(this, QFileDialog::AcceptSave, tr("Save Playlist"));
}

QString MainWindow::askPlaylistLoadPath()
{
    return m_askLoadPath ? m_askLoadPath()
                         : askPlaylistPath(this, QFileDialog::AcceptOpen, tr("Load Playlist"));
}

void MainWindow::savePlaylist()
{
    const QString chosen = askPlaylistSavePath();
    if (chosen.isEmpty()) {
        return;
    }
    // One entry per line: a name holding a line break would come back as
    // two entries. Nothing is written rather than a list that reads back
    // otherwise.
    const QStringList &entries = playlist().entries();
    const auto broken = std::find_if(entries.begin(), entries.end(), [](const QString &entry) {
        return entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r'));
    });
    if (broken != entries.end()) {
        showPlaylistError(
            tr("The playlist was not saved: a playlist file holds one name a line, and "
               "this name holds a line break:\n%1")
                .arg(displaytext::visibleText(*broken)));
        return;
    }
    // The file is UTF-8 text: a name whose bytes are not UTF-8 would be
    // written as another name.
    const auto notUtf8 = std::find_if(entries.begin(), entries.end(), [](const QString &entry) {
        return localname::holdsBytes(entry);
    });
    if (notUtf8 != entries.end()) {
        showPlaylistError(tr("The playlist was not saved: a playlist file holds UTF-8 text, and "
                             "this name is not UTF-8:\n%1")
                              .arg(displaytext::visibleText(*notUtf8)));
        return;
    }
    QString error;
    // An .m3u8 keeps the titles another player's list gave; a .qpl names only.
    if (!playlistformats::writeFile(playlistfile::withExtension(chosen), entries,
                                    playlist().titles(), &error)) {
        showPlaylistError(error);
    }
}

void MainWindow::loadPlaylist()
{
    // One file is read at a time; a second one waits for the user to choose it
    // again, rather than for a read that may never end.
    const auto tellStillReading = [this] {
        showPlaylistError(tr("%1 is still being read; load another playlist once it "
                             "is shown")
                              .arg(QDir::toNativeSeparators(m_playlistLoader->loadingPath())));
    };
    if (m_playlistLoader->isLoading()) {
        tellStillReading();
        return;
    }
    const QString path = askPlaylistLoadPath();
    if (path.isEmpty()) {
        return;
    }
    if (!m_playlistLoader->load(path)) {
        tellStillReading();
    }
}

void MainWindow::takeLoadedPlaylist()
{
    PlaylistLoader::Result result = m_playlistLoader->takeResult();
    switch (result.status) {
    case playlistfile::ReadResult::Status::NotAPlaylist:
        showPlaylistError(tr("Invalid playlist format"));
        return;
    case playlistfile::ReadResult::Status::Unreadable:
        showPlaylistError(result.errorText);
        return;
    case playlistfile::ReadResult::Status::Ok:
        break;
    }
    if (result.entriesWithNul > 0) {
        showPlaylistError(tr("%1 of the playlist's names held a NUL byte, which no file name "
                             "holds; they were left out")
                              .arg(result.entriesWithNul));
    }
    const qsizetype count = result.playlist.size();
    // One step however long the list: the grid is told once, not per entry.
    // A file of the header alone leaves the grid as Clear does.
    m_playlistPanel->model()->replaceAll(std::move(result.playlist));
    if (count > 0) {
        m_playlistSplitter->setVisible(true);
        m_playlistPanel->setVisible(true);
        m_playlistPanel->selectEntry(static_cast<int>(count - 1));
    }
    if (result.tooLongEntries > 0) {
        const QString file = QDir::toNativeSeparators(result.path);
        showPlaylistError(result.tooLongEntries == 1
                              ? tr("1 entry of %1 was left out: it is longer than 32 KiB, the most "
                                   "a playlist entry may hold")
                                    .arg(file)
                              : tr("%1 entries of %2 were left out: each is longer than 32 KiB, "
                                   "the most a playlist entry may hold")
                                    .arg(result.tooLongEntries)
                                    .arg(file));
    }
    if (result.skippedLines > 0) {
        const QString file = QDir::toNativeSeparators(result.path);
        showPlaylistError(result.skippedLines == 1
                              ? tr("1 line of %1 was left out: it names neither a file nor an "
                                   "address the player opens")
                                    .arg(file)
                              : tr("%1 lines of %2 were left out: each names neither a file nor an "
                                   "address the player opens")
                                    .arg(result.skippedLines)
                                    .arg(file));
    }
}

void MainWindow::clearPlaylist()
{
    m_playlistPanel->model()->clear();
}

void MainWindow::showPlaylistError(const QString &text)
{
    QMessageBox::warning(this, QLatin1String(displaytext::ProgramTitle), text);
}
