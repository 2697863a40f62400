#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

// The desktop's view of the program as a whole (org.mpris.MediaPlayer2): its
// name, its launcher, what it opens, and the two things a sound applet asks of
// the application rather than of playback: come to the front, and quit.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRoot(QObject *parent);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    // The playlist is the window's own; the desktop does not edit it.
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

signals:
    void raiseRequested();
    void quitRequested();
};
