#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <optional>

// Keeps the screen from blanking while asked to: through the desktop's
// org.freedesktop.ScreenSaver on the session bus where that service answers,
// otherwise by resetting the X server's own screen saver (see
// x11screensaver.h). Works beside whatever draws the video, so every output
// is covered, not only the engine's own window.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QDBusConnection connection, QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setInhibited(bool inhibited);
    bool isInhibited() const { return m_wanted; }

private:
    void askDesktop();
    void takeCookie(uint cookie);
    void releaseDesktop();
    // Resets the X server's saver now and again before its timeout.
    void resetX11();

    QDBusConnection m_connection;
    bool m_wanted = false;
    // An Inhibit call is on its way; its answer decides what happens next.
    bool m_asking = false;
    std::optional<uint> m_cookie;
    // The desktop has no such service: the X server's saver is reset instead.
    bool m_noDesktopService = false;
    QTimer m_x11Timer;
};
