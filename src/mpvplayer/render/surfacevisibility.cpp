#include "surfacevisibility.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace mpvplayer {

SurfaceVisibility::SurfaceVisibility(QWindow *surface, QWidget *panel,
                                     std::function<void(bool)> changed)
    : m_surface(surface), m_topLevelWidget(panel->window()), m_changed(std::move(changed)),
      m_visibleCountsAsExposed(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
    if (m_surface) {
        m_surface->installEventFilter(this);
    }
    // A top-level widget whose native window is made anew (changing its
    // window flags does that) gets a new window to watch.
    m_topLevelWidget->installEventFilter(this);
    watchTopLevel();
    reevaluate();
}

void SurfaceVisibility::watchTopLevel()
{
    QWindow *window = m_topLevelWidget ? m_topLevelWidget->windowHandle() : nullptr;
    if (window == m_topLevel) {
        return;
    }
    if (m_topLevel) {
        m_topLevel->removeEventFilter(this);
    }
    m_topLevel = window;
    if (m_topLevel) {
        m_topLevel->installEventFilter(this);
    }
}

bool SurfaceVisibility::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WinIdChange:
    case QEvent::Show:
        if (watched == m_topLevelWidget) {
            watchTopLevel();
            if (event->type() == QEvent::Show) {
                m_closing = false;
            }
        }
        reevaluate();
        break;
    case QEvent::Expose:
        // Whatever covered part of the window left no picture behind it.
        reevaluate(true);
        break;
    case QEvent::Close:
        // A closing window hides its native window before its children hear
        // of it, and under Wayland hiding frees the buffers a frame may be
        // drawn into right then: drawing ends before the close goes on.
        if (watched == m_topLevelWidget) {
            m_closing = true;
            reevaluate();
        }
        break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::PlatformSurface:
        reevaluate();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool SurfaceVisibility::exposed(const QWindow *window) const
{
    // Qt has updated isExposed() by the time the expose event is delivered.
    return window->isExposed() || (m_visibleCountsAsExposed && window->isVisible());
}

void SurfaceVisibility::reevaluate(bool exposedNow)
{
    const bool visible = !m_closing && m_surface && exposed(m_surface) && m_topLevel &&
                         exposed(m_topLevel) && !(m_topLevel->windowStates() & Qt::WindowMinimized);
    if (visible != m_visible || (visible && exposedNow)) {
        m_visible = visible;
        m_changed(visible);
    }
}

} // namespace mpvplayer
