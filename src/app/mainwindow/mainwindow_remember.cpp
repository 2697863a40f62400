// What the window keeps from one run to the next: where each file was left
// (resumed with a word over the video), File › Recent, and the last
// session's playlist with the entry it ended on.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlist.h"
#include "playlist/playlistfile.h"
#include "playlist/playlistmodel.h"
#include "playlist/playlistpanel.h"
#include "remember/recentmenu.h"
#include "remember/remembersection.h"
#include "remember/resumekeeper.h"
#include "remember/sidefiles.h"
#include "settings/settings.h"
#include "widgets/splitterbar.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QtDebug>
#include <mpvplayer/localname.h>
#include <mpvplayer/mpvplayer.h>

namespace {

const QString SessionFile = QStringLiteral("session.qpl");
// Long enough to read the words and reach for Home.
constexpr int ResumedTextMs = 4000;

} // namespace

void MainWindow::createRememberItems(QMenu *file, QMenu *options)
{
    m_recentMenu = new RecentMenu(this);
    // After Open from URL, in the group of ways to open something.
    const QList<QAction *> items = file->actions();
    const qsizetype afterUrl = items.indexOf(m_openUrlAction) + 1;
    file->insertMenu(afterUrl < items.size() ? items.at(afterUrl) : nullptr, m_recentMenu);

    m_rememberPositionAction = options->addAction(tr("Remember position"));
    m_rememberPositionAction->setObjectName(QStringLiteral("MenuRememberPosition"));
    m_rememberPositionAction->setCheckable(true);
    m_rememberPositionAction->setChecked(true);
}

void MainWindow::connectRemembering()
{
    connect(m_recentMenu, &RecentMenu::chosen, m_controller, &PlaybackController::playFile);
    connect(m_recentMenu, &RecentMenu::missingChosen, this, &MainWindow::tellMissing);
    connect(m_controller, &PlaybackController::currentFileChanged, this,
            [this](const QString &path) {
                m_resumedMs = -1;
                m_recentMenu->add(path);
            });
    connect(m_controller, &PlaybackController::resumedAt, this,
            [this](const QString &, int32_t ms) { m_resumedMs = ms; });
    connect(m_controller, &PlaybackController::loadingChanged, this, [this](bool loading) {
        if (!loading) {
            showResumed();
        }
    });
    connect(m_rememberPositionAction, &QAction::toggled, this, [this](bool on) {
        if (m_resumeKeeper) {
            m_resumeKeeper->setEnabled(on);
        }
        if (m_settings) {
            m_settings->section<RememberSection>().rememberPosition = on;
        }
    });
}

void MainWindow::showResumed()
{
    if (m_resumedMs < 0) {
        return;
    }
    const int32_t ms = m_resumedMs;
    m_resumedMs = -1;
    if (m_controller->hasFailed()) {
        return;
    }
    const QString text = tr("Resumed at %1 — Home to start over").arg(displaytext::formatTime(ms));
    m_lastFeedback = text;
    m_player->showText(text, ResumedTextMs);
    emit feedbackShown(text);
}

bool MainWindow::playSelectedEntry()
{
    if (!m_controller->currentFile().isEmpty()) {
        return false;
    }
    const QModelIndex selected = m_playlistGrid->selectionModel()->currentIndex();
    return selected.isValid() && m_controller->playEntry(selected.row());
}

void MainWindow::tellMissing(const QString &name)
{
    QMessageBox::warning(
        this, QLatin1String(displaytext::ProgramTitle),
        tr("%1 is not there any more: it was moved, renamed or deleted, or its drive is not "
           "connected.")
            .arg(QDir::toNativeSeparators(displaytext::visibleText(localname::shown(name)))));
}

void MainWindow::loadRemembered()
{
    const SettingsPlace &place = m_settings->place();
    const RememberSection &section = m_settings->section<RememberSection>();

    m_resumeKeeper = new ResumeKeeper(m_controller, place, this);
    m_resumeKeeper->load();
    m_resumeKeeper->setEnabled(section.rememberPosition);
    m_rememberPositionAction->setChecked(section.rememberPosition);

    m_recentMenu->setPlace(place);
    m_recentMenu->load();

    // The program's own playlist format; a file that is not one (cut short,
    // edited by hand) gives no session rather than a wrong one.
    const playlistfile::ReadResult session =
        playlistfile::resultOf(sidefiles::read(place, SessionFile, playlistfile::MaxFileBytes));
    if (session.status != playlistfile::ReadResult::Status::Ok) {
        return;
    }
    QStringList entries = session.entries;
    entries.removeAll(QString());
    m_playlistPanel->model()->replaceAll(Playlist::fromEntries(entries));
    if (section.playlistShown) {
        m_playlistSplitter->setVisible(true);
        m_playlistPanel->setVisible(true);
    }
    if (section.currentEntry >= 0 && section.currentEntry < playlist().size()) {
        m_sessionEntry = playlist().at(section.currentEntry);
        m_playlistPanel->selectEntry(section.currentEntry);
    }
}

void MainWindow::saveRemembered()
{
    if (!m_resumeKeeper) {
        return; // the settings were never loaded: nothing to keep
    }
    // What waits to be written reaches the disk before the window goes.
    sidefiles::finishWrites();
    const QString positionsProblem = m_resumeKeeper->save();
    if (!positionsProblem.isEmpty()) {
        qWarning("The positions are not saved. %s", qUtf8Printable(positionsProblem));
    }

    RememberSection &section = m_settings->section<RememberSection>();
    section.rememberPosition = m_rememberPositionAction->isChecked();
    section.playlistShown = !m_playlistPanel->isHidden();
    const QString &current =
        m_controller->currentFile().isEmpty() ? m_sessionEntry : m_controller->currentFile();
    // A name the file cannot hold (a line break, bytes that are not UTF-8)
    // would come back as another name: it is left out of the session.
    QStringList entries;
    qsizetype currentIndex = -1;
    for (const QString &entry : playlist().entries()) {
        if (entry.contains(u'\n') || entry.contains(u'\r') || localname::holdsBytes(entry)) {
            continue;
        }
        if (currentIndex < 0 && !current.isEmpty() &&
            playlist().indexOf(current) == playlist().indexOf(entry)) {
            currentIndex = entries.size();
        }
        entries << entry;
    }
    section.currentEntry = static_cast<int>(currentIndex);
    const QString sessionProblem =
        entries.isEmpty()
            ? sidefiles::remove(m_settings->place(), SessionFile)
            : sidefiles::write(m_settings->place(), SessionFile, playlistfile::serialize(entries));
    if (!sessionProblem.isEmpty()) {
        qWarning("The playlist of this session is not saved. %s", qUtf8Printable(sessionProblem));
    }
}
