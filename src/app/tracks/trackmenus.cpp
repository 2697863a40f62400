#include "trackmenus.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

QString trackMenuTitle(const QString &title, const QString &language)
{
    if (!title.isEmpty()) {
        return title;
    }
    if (!language.isEmpty()) {
        return language;
    }
    return QCoreApplication::translate("TrackMenus", "Default");
}

TrackMenus::TrackMenus(MpvPlayer *player, QMenu *audioMenu, QMenu *subtitleMenu, QObject *parent)
    : QObject(parent), m_player(player), m_audioMenu(audioMenu), m_subtitleMenu(subtitleMenu),
      m_audioGroup(new QActionGroup(this)), m_subtitleGroup(new QActionGroup(this))
{
    // Optional exclusion: "no track" must be showable (audio switched off by
    // a key has no item), and showSelection() sets every mark itself.
    m_audioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_subtitleGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    connect(player, &MpvPlayer::selectedTracksChanged, this, &TrackMenus::followEngine);
}

TrackMenus::~TrackMenus()
{
    clear();
}

void TrackMenus::rebuild()
{
    clear();
    if (!m_player || !m_audioMenu || !m_subtitleMenu) {
        return;
    }
    m_player->updateTrackList();
    const TrackList &tracks = m_player->trackList();
    for (const TrackInfo &track : tracks) {
        if (track.kind == TrackKind::Audio) {
            m_audioActions << addItem(m_audioMenu, m_audioGroup,
                                      trackMenuTitle(track.title, track.lang), track.kind,
                                      track.id);
        }
    }
    bool hasSubtitles = false;
    for (const TrackInfo &track : tracks) {
        if (track.kind == TrackKind::Subtitle) {
            if (!hasSubtitles) {
                m_subtitleActions << addItem(m_subtitleMenu, m_subtitleGroup, tr("None"),
                                             TrackKind::Subtitle, 0);
                hasSubtitles = true;
            }
            m_subtitleActions << addItem(m_subtitleMenu, m_subtitleGroup,
                                         trackMenuTitle(track.title, track.lang), track.kind,
                                         track.id);
        }
    }
    m_built = true;
    showSelection();
}

void TrackMenus::clear()
{
    m_built = false;
    // Deleting an action takes it out of its menu and its group. A menu that
    // is gone has taken its items with it.
    if (m_audioMenu) {
        qDeleteAll(m_audioActions);
    }
    if (m_subtitleMenu) {
        qDeleteAll(m_subtitleActions);
    }
    m_audioActions.clear();
    m_subtitleActions.clear();
}

QAction *TrackMenus::addItem(QMenu *menu, QActionGroup *group, const QString &text, TrackKind kind,
                             int32_t id)
{
    auto *action = new QAction(text, menu);
    action->setCheckable(true);
    action->setData(id);
    group->addAction(action);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, kind, id] {
        // Qt has already moved the mark to the clicked item; put it back where
        // the engine is until the engine reports the switch.
        emit trackChosen(kind, id);
        showSelection();
    });
    return action;
}

void TrackMenus::followEngine(int audioId, int subtitleId)
{
    if (!m_built) {
        return;
    }
    const auto known = [](const QList<QAction *> &actions, int32_t id) {
        for (const QAction *action : actions) {
            if (action->data().toInt() == id) {
                return true;
            }
        }
        return false;
    };
    // A track the menus do not know was added since they were built (an added
    // file is selected as it is added): the list is stale, read it again.
    if ((audioId != 0 && !known(m_audioActions, audioId)) ||
        (subtitleId != 0 && !known(m_subtitleActions, subtitleId))) {
        rebuild();
        return;
    }
    showSelection();
}

void TrackMenus::showSelection()
{
    if (!m_player) {
        return;
    }
    const int32_t audioId = m_player->selectedAudioId();
    const int32_t subtitleId = m_player->selectedSubtitleId();
    for (QAction *action : std::as_const(m_audioActions)) {
        action->setChecked(action->data().toInt() == audioId);
    }
    for (QAction *action : std::as_const(m_subtitleActions)) {
        action->setChecked(action->data().toInt() == subtitleId);
    }
}
