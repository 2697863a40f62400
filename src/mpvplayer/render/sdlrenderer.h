#pragma once

#include "videorenderer.h"

#include <QSize>
#include <QString>
#include <atomic>
#include <memory>
#include <mpv/client.h>

class QWidget;

namespace mpvplayer {

class SdlRenderThread;
class SdlPanel;
class SurfaceVisibility;

// Draws the engine's picture without OpenGL of ours: libmpv's software
// renderer writes each frame into an SDL2 streaming texture (or, where OpenGL
// is drawn by the processor, straight into the window's own surface), and
// SDL presents it in a native child window that fills the panel. The engine
// must run with "vo=libmpv" and must outlive the renderer.
//
// SDL and the render context are set up on the thread that builds the
// renderer; a render thread of its own then draws and, when told to stop,
// releases everything itself. The destructor waits for that release. As the
// OpenGL renderer, it only dequeues frames while its window cannot be seen.
class SdlRenderer : public VideoRenderer {
public:
    // `sdlPath` empty: the platform's SDL2 file (or the one QUORVIN_SDL2 names).
    SdlRenderer(const QString &libraryPath, QWidget *panel, mpv_handle *handle,
                const QString &sdlPath = QString());
    ~SdlRenderer() override;

    // As VideoRenderer::update.
    void update(bool force) override;

    // True while the render thread draws.
    bool isDrawing() const;
    // What failed last: SDL_Init's negative result, -1 (no SDL window), -2 (no
    // SDL renderer), the result of creating the render context, or after the
    // start the result of the last frame.
    int lastResult() const;
    // The picture frames are drawn into (a texture, or the window's surface),
    // and how many were made so far.
    QSize targetSize() const;
    int targetsCreated() const;
    // True when SDL presents the frames without OpenGL (the window's own
    // surface, or SDL's software renderer): where OpenGL is drawn by the
    // processor, unless SDL_RENDER_DRIVER names a renderer.
    bool drawsInSoftware() const;
    // True when the engine writes each frame straight into the window's
    // surface, with no texture between.
    bool drawsIntoWindowSurface() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SdlRenderThread;
    friend class SdlPanel;

    void panelResized(QSize deviceSize);
    void visibilityChanged(bool visible);
    // Stops the thread and waits for its release; safe to call twice.
    void shutdown();
    static void renderUpdateCallback(void *context);

    QWidget *m_panel = nullptr;
    SdlPanel *m_sdlPanel = nullptr;
    std::unique_ptr<SurfaceVisibility> m_visibility;
    std::unique_ptr<SdlRenderThread> m_thread;
    bool m_holdsRenderApi = false;
    // The panel's size in device pixels, handed to SDL by the render thread.
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<bool> m_resizePending{false};
    std::atomic<bool> m_visible{false};
};

} // namespace mpvplayer
