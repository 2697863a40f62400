#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <mpvplayer/mpvplayer.h>

class QAction;
class QActionGroup;
class QMenu;

// The name a track goes by in a menu: its title, else its language, else
// "Default", so that tracks a file leaves untitled can still be told apart.
QString trackMenuTitle(const QString &title, const QString &language);

// The run-time items of the Audio and Subtitles menus: one per audio track
// and one per subtitle track of the loaded file (plus "None" for subtitles
// off), appended after whatever the menus hold already. Each menu's check mark
// shows the track the engine uses, whoever chose it. Choosing an item asks
// for that track through trackChosen(); the check moves when the engine
// reports the switch, so it never shows a choice the engine refused.
class TrackMenus : public QObject {
    Q_OBJECT
public:
    TrackMenus(MpvPlayer *player, QMenu *audioMenu, QMenu *subtitleMenu, QObject *parent = nullptr);
    ~TrackMenus() override;

    // Re-reads the player's track list and replaces the items with it.
    void rebuild();
    // Removes every item this object added; the menus' own items stay.
    void clear();

    QList<QAction *> audioActions() const { return m_audioActions; }
    // "None" first, then one item per subtitle track.
    QList<QAction *> subtitleActions() const { return m_subtitleActions; }

signals:
    // kind is Audio or Subtitle; id is the engine's track id, 0 for off.
    void trackChosen(TrackKind kind, int32_t id);

private:
    void showSelection();
    void followEngine(int audioId, int subtitleId);
    QAction *addItem(QMenu *menu, QActionGroup *group, const QString &text, TrackKind kind,
                     int32_t id);

    QPointer<MpvPlayer> m_player;
    QPointer<QMenu> m_audioMenu;
    QPointer<QMenu> m_subtitleMenu;
    QActionGroup *m_audioGroup = nullptr;
    QActionGroup *m_subtitleGroup = nullptr;
    QList<QAction *> m_audioActions;
    QList<QAction *> m_subtitleActions;
    bool m_built = false;
};
