#pragma once

#include "videorenderer.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mpv/client.h>
#include <mutex>

class QOpenGLContext;
class QWidget;

namespace mpvplayer {

class OpenGlRenderThread;
class OpenGlSurface;
class SurfaceVisibility;

// Draws the engine's picture through libmpv's render API into an OpenGL
// surface that fills the panel. The engine must run with "vo=libmpv" and must
// outlive the renderer: destroying the renderer frees its render context.
//
// A render thread of its own owns the OpenGL context and makes every
// render-API call for frames; it sleeps until the engine says a frame is due
// or a redraw is asked for. While the surface cannot be seen, frames are
// dequeued without being drawn, so that playback goes on at no cost, and the
// current one is drawn as soon as the surface shows again. Everything else
// runs on the thread that built the renderer (the main thread).
class OpenGlRenderer : public VideoRenderer {
public:
    // `isPaused` is asked after each resize: a paused picture is drawn again
    // at the new size, a playing one gets it with its next frame.
    OpenGlRenderer(const QString &libraryPath, QWidget *panel, mpv_handle *handle,
                   std::function<bool()> isPaused);
    ~OpenGlRenderer() override;

    // As VideoRenderer::update.
    void update(bool force) override;

    // True while the render context exists and frames are drawn.
    bool isDrawing() const;
    // The result of creating the render context (libmpv's codes), 0 before.
    int lastResult() const;
    // How many redraws a resize has asked for so far.
    int resizeRedraws() const { return m_resizeRedraws; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class OpenGlRenderThread;
    friend class OpenGlSurface;

    void surfaceResized(int deviceWidth, int deviceHeight);
    void visibilityChanged(bool visible);
    // Ends drawing and frees the render context; safe to call twice.
    void shutdown();
    static void renderUpdateCallback(void *context);

    QWidget *m_panel = nullptr;
    QWidget *m_container = nullptr;
    OpenGlSurface *m_surface = nullptr;
    QOpenGLContext *m_context = nullptr;
    std::unique_ptr<SurfaceVisibility> m_visibility;
    std::unique_ptr<OpenGlRenderThread> m_thread;
    std::function<bool()> m_isPaused;
    bool m_holdsRenderApi = false;
    int m_resizeRedraws = 0;
    // Written on the main thread as the surface changes, read per frame.
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<bool> m_visible{false};
    // Held by the render thread from its look at m_visible until its swap is
    // done, so that a surface the platform is about to take away (Wayland
    // destroys a hidden window's buffers at once) is never drawn into.
    std::mutex m_drawing;
};

} // namespace mpvplayer
