#include "desktop/screensaverinhibitor.h"

#include "desktop/x11screensaver.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <algorithm>

namespace {

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection connection, QObject *parent)
    : QObject(parent), m_connection(std::move(connection))
{
    m_x11Timer.setSingleShot(true);
    connect(&m_x11Timer, &QTimer::timeout, this, &ScreenSaverInhibitor::resetX11);
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    // The desktop forgets a cookie when its owner leaves the bus, but a
    // connection shared with the rest of the program may outlive this.
    setInhibited(false);
}

void ScreenSaverInhibitor::setInhibited(bool inhibited)
{
    if (inhibited == m_wanted) {
        return;
    }
    m_wanted = inhibited;
    if (!inhibited) {
        m_x11Timer.stop();
        releaseDesktop();
        return;
    }
    if (m_connection.isConnected() && !m_noDesktopService) {
        askDesktop();
    } else {
        resetX11();
    }
}

void ScreenSaverInhibitor::askDesktop()
{
    if (m_asking || m_cookie) {
        return; // the answer still on its way decides
    }
    m_asking = true;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Quorvin Video Player") << QStringLiteral("Playing a video");
    // Not waited for: a desktop that is slow to answer never holds the window.
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *answered) {
                answered->deleteLater();
                m_asking = false;
                const QDBusPendingReply<uint> reply = *answered;
                if (reply.isError()) {
                    // No such service (or one that refuses): the X server's
                    // saver from now on.
                    m_noDesktopService = true;
                    if (m_wanted) {
                        resetX11();
                    }
                    return;
                }
                takeCookie(reply.value());
            });
}

void ScreenSaverInhibitor::takeCookie(uint cookie)
{
    m_cookie = cookie;
    if (!m_wanted) {
        releaseDesktop(); // paused or stopped while the call was on its way
    }
}

void ScreenSaverInhibitor::releaseDesktop()
{
    if (!m_cookie) {
        return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << *m_cookie;
    m_cookie.reset();
    m_connection.call(call, QDBus::NoBlock);
}

void ScreenSaverInhibitor::resetX11()
{
    const std::optional<int> timeoutMs = x11screensaver::reset();
    if (!timeoutMs || !m_wanted) {
        return; // no X server to tell
    }
    // Well within the server's timeout, so it never runs out; at least a
    // second apart, and every 30 s while the saver is off (its blanking
    // may still be switched on meanwhile).
    const int timeout = *timeoutMs > 0 ? *timeoutMs : 60000;
    m_x11Timer.start(std::clamp(timeout / 2, 1000, 30000));
}
