#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class MprisRoot;
class PlaybackController;

// The player on the session bus under the name desktops look for media
// players by (org.mpris.MediaPlayer2.quorvin), its root and player
// interfaces on /org/mpris/MediaPlayer2.
class MprisService : public QObject {
    Q_OBJECT
public:
    MprisService(PlaybackController *controller, QDBusConnection connection,
                 QObject *parent = nullptr);
    ~MprisService() override;

    // Puts the object and the name on the bus. A session without a bus, or
    // one that refuses, leaves the player without it, quietly: most people
    // never miss it. Answers the name taken, empty when none.
    QString publish();

signals:
    // The desktop asks to bring the window to the front, or to quit as
    // File > Exit does.
    void raiseRequested();
    void quitRequested();

private:
    QDBusConnection m_connection;
    QString m_serviceName;
};
