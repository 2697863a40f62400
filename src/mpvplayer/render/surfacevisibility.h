#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

namespace mpvplayer {

// Follows whether a renderer's native window can be seen at all: it must be
// exposed itself, and so must the top-level window that holds it. A minimised
// top-level window is unmapped from the server, yet its children are never
// told: on their own they would still count as exposed and be drawn at full
// cost. Main thread only.
class SurfaceVisibility : public QObject {
public:
    // `changed` is called with the new state each time it flips, and again
    // each time part of a visible window is exposed and needs drawing.
    SurfaceVisibility(QWindow *surface, QWidget *panel, std::function<void(bool)> changed);

    bool isVisible() const { return m_visible; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchTopLevel();
    bool exposed(const QWindow *window) const;
    void reevaluate(bool exposedNow = false);

    QPointer<QWindow> m_surface;
    QPointer<QWidget> m_topLevelWidget;
    QPointer<QWindow> m_topLevel;
    std::function<void(bool)> m_changed;
    // Under Wayland a child window is a subsurface, and Qt derives its
    // exposure from the top-level's frame callbacks: whenever the compositor
    // is late with one the window counts as unexposed, and it gets no expose
    // event when that ends (nor when it was shown before the top-level had a
    // surface). The compositor shows a visible surface all the same, so there
    // being visible is what counts.
    bool m_visibleCountsAsExposed = false;
    bool m_visible = false;
    // From a close of the top-level window until it shows again: the window
    // is on its way off the screen whatever its native windows still say.
    bool m_closing = false;
};

} // namespace mpvplayer
