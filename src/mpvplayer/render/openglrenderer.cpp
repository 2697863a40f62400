#include "openglrenderer.h"

#include "../tsanhandover.h"
#include "autoresetevent.h"
#include "renderapi.h"
#include "renderwakeup.h"
#include "surfacevisibility.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <utility>
#include <vector>

namespace mpvplayer {

namespace {

// The data of the flag parameters.
int one = 1;
int zero = 0;

void *getProcAddress(void *context, const char *name)
{
    // The render context is created with our context current on this thread;
    // Qt knows where its platform keeps the entry points.
    return reinterpret_cast<void *>(static_cast<QOpenGLContext *>(context)->getProcAddress(name));
}

} // namespace

// The native OpenGL window the engine draws into. It takes no input: clicks,
// wheel turns and keys over the picture fall through to the panel beneath, as
// they do over the engine's own window in the embedded mode.
class OpenGlSurface : public QWindow {
public:
    explicit OpenGlSurface(OpenGlRenderer *renderer) : m_renderer(renderer)
    {
        setSurfaceType(QSurface::OpenGLSurface);
        setFlags(flags() | Qt::WindowTransparentForInput);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWindow::resizeEvent(event);
        const qreal ratio = devicePixelRatio();
        m_renderer->surfaceResized(qRound(event->size().width() * ratio),
                                   qRound(event->size().height() * ratio));
    }

    bool event(QEvent *event) override
    {
        // A closing top-level window destroys its native children before it
        // deletes the widgets. The render thread must stop drawing into this
        // window, and the render context must go while its window exists.
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            m_renderer->shutdown();
        }
        return QWindow::event(event);
    }

private:
    OpenGlRenderer *m_renderer;
};

class OpenGlRenderThread : public QThread {
public:
    OpenGlRenderThread(OpenGlRenderer *owner, mpv_handle *handle) : m_owner(owner), m_handle(handle)
    {
        setStackSize(4 * 1024 * 1024);
        // The name the system shows (top -H, /proc) for this thread.
        setObjectName(QStringLiteral("OpenGL render"));
    }

    bool isInitialized() const { return m_initialized; }
    // Returns once the thread has made its render context or given up.
    void waitForStart() { m_started.wait(); }
    int lastResult() const { return m_lastResult; }

    // Any thread.
    void wake(bool force)
    {
        if (m_initialized) {
            m_wakeup.wake(force);
        }
    }

    // The termination hook: the thread leaves its wait and draws no more.
    void requestStop()
    {
        m_stopping = true;
        m_initialized = false;
        requestInterruption();
        m_wakeup.wakeToStop();
    }

    // After the thread has ended, on the thread that owns the OpenGL context
    // again. libmpv frees GL objects in mpv_render_context_free, so the
    // context it was created with must be current.
    void doneRender()
    {
        if (m_renderContext) {
            const bool current = m_owner->m_context->makeCurrent(m_owner->m_surface);
            libmpvRender.mpv_render_context_set_update_callback(m_renderContext, nullptr, nullptr);
            libmpvRender.mpv_render_context_free(m_renderContext);
            m_renderContext = nullptr;
            if (current) {
                m_owner->m_context->doneCurrent();
            }
        }
        m_createParams.clear();
        m_renderParams.clear();
        m_skipParams.clear();
    }

protected:
    void run() override
    {
        const bool initialized = initRender();
        m_started.set();
        if (initialized) {
            while (!m_stopping) {
                m_wakeup.wait();
                if (m_stopping) {
                    break;
                }
                if (m_wakeup.takeForcedRedraw()) {
                    renderFrame();
                }
                // Also after a forced redraw: one wake may stand for a force
                // and an engine update together, and the engine expects every
                // update to be answered by this call.
                drawDueFrames();
            }
        }
        // The context goes back to the main thread, which frees the render
        // context after this thread has ended.
        m_owner->m_context->doneCurrent();
        m_owner->m_context->moveToThread(QCoreApplication::instance()->thread());
        tsan::handOver(this);
    }

private:
    bool initRender()
    {
        QOpenGLContext *context = m_owner->m_context;
        m_initParams = {&getProcAddress, context};
        m_createParams = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &m_initParams},
            {MPV_RENDER_PARAM_ADVANCED_CONTROL, &one},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (!context->makeCurrent(m_owner->m_surface)) {
            m_lastResult = MPV_ERROR_GENERIC;
            std::fprintf(stderr, "OpenGL renderer: the OpenGL context cannot be made current; "
                                 "the video is not drawn\n");
            return false;
        }
        m_lastResult = libmpvRender.mpv_render_context_create(&m_renderContext, m_handle,
                                                              m_createParams.data());
        if (m_lastResult != 0) {
            m_renderContext = nullptr;
            std::fprintf(stderr,
                         "OpenGL renderer: the engine refused its render context (%d); "
                         "the video is not drawn\n",
                         m_lastResult);
            return false;
        }
        libmpvRender.mpv_render_context_set_update_callback(
            m_renderContext, &OpenGlRenderer::renderUpdateCallback, m_owner);
        updateFbo();
        m_renderParams = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &m_fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &one},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // Nobody sees a skipped frame on time: the thread does not wait in
        // the engine for its display time, where only the engine's video
        // thread could free it again.
        m_skipParams = {
            {MPV_RENDER_PARAM_SKIP_RENDERING, &one},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &zero},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        m_initialized = true;
        return true;
    }

    void updateFbo()
    {
        // 0: the surface's default framebuffer, in device pixels.
        m_fbo = {0, m_owner->m_width, m_owner->m_height, 0};
    }

    void drawDueFrames()
    {
        while (m_initialized) {
            const uint64_t flags = libmpvRender.mpv_render_context_update(m_renderContext);
            if ((flags & MPV_RENDER_UPDATE_FRAME) == 0) {
                break;
            }
            // A frame left undrawn stays due, and the engine would report it
            // again at once: one that cannot be seen is dequeued all the same.
            if (!m_owner->m_visible) {
                skipFrame();
            } else if (renderFrame()) {
                libmpvRender.mpv_render_context_report_swap(m_renderContext);
            }
        }
    }

    void skipFrame()
    {
        // The engine may still touch its GL objects while it dequeues: the
        // context stays current on this thread from its start, without
        // binding it again to a surface that may be gone.
        libmpvRender.mpv_render_context_render(m_renderContext, m_skipParams.data());
    }

    bool renderFrame()
    {
        updateFbo();
        const std::lock_guard<std::mutex> drawing(m_owner->m_drawing);
        // A window that is not on the screen has nothing to swap to; it is
        // drawn again when it shows.
        if (m_stopping || !m_initialized || !m_owner->m_visible) {
            return false;
        }
        QOpenGLContext *context = m_owner->m_context;
        context->makeCurrent(m_owner->m_surface);
        libmpvRender.mpv_render_context_render(m_renderContext, m_renderParams.data());
        if (m_initialized) {
            context->swapBuffers(m_owner->m_surface);
        }
        return true;
    }

    OpenGlRenderer *m_owner;
    mpv_handle *m_handle;
    int m_lastResult = 0;
    std::vector<mpv_render_param> m_createParams;
    std::vector<mpv_render_param> m_renderParams;
    std::vector<mpv_render_param> m_skipParams;
    mpv_opengl_init_params m_initParams{};
    mpv_render_context *m_renderContext = nullptr;
    mpv_opengl_fbo m_fbo{};
    RenderWakeup m_wakeup;
    AutoResetEvent m_started;
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_stopping{false};
};

OpenGlRenderer::OpenGlRenderer(const QString &libraryPath, QWidget *panel, mpv_handle *handle,
                               std::function<bool()> isPaused)
    : m_panel(panel), m_isPaused(std::move(isPaused))
{
    m_surface = new OpenGlSurface(this);
    m_container = QWidget::createWindowContainer(m_surface, panel);
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setGeometry(panel->rect());
    panel->installEventFilter(this);
    m_surface->create();
    const qreal ratio = m_surface->devicePixelRatio();
    m_width = qRound(panel->width() * ratio);
    m_height = qRound(panel->height() * ratio);
    m_container->show();

    m_context = new QOpenGLContext(this);
    m_context->setFormat(m_surface->requestedFormat());
    m_thread = std::make_unique<OpenGlRenderThread>(this, handle);
    if (!m_context->create()) {
        std::fprintf(stderr, "OpenGL renderer: no OpenGL context; the video is not drawn\n");
        return;
    }
    m_holdsRenderApi = acquireRenderApi(libraryPath);
    if (!m_holdsRenderApi) {
        std::fprintf(stderr, "OpenGL renderer: %s lacks the render API; the video is not drawn\n",
                     qPrintable(libraryPath));
        return;
    }
    // The render thread takes the context: a context belongs to one thread.
    m_context->setParent(nullptr);
    m_context->moveToThread(m_thread.get());
    m_thread->start();
    // The engine opens its video output as soon as a file loads, and with
    // "vo=libmpv" that output fails for good unless a render context exists
    // by then: whoever loads a file after building the renderer must find it.
    m_thread->waitForStart();
    m_visibility = std::make_unique<SurfaceVisibility>(
        m_surface, panel, [this](bool visible) { visibilityChanged(visible); });
    m_visible = m_visibility->isVisible();
}

OpenGlRenderer::~OpenGlRenderer()
{
    m_visibility.reset();
    shutdown();
    delete m_context;
    // As the SDL renderer: no filtering of the panel's events about a
    // container that is half destroyed.
    m_panel->removeEventFilter(this);
    delete std::exchange(m_container, nullptr);
}

void OpenGlRenderer::shutdown()
{
    if (!m_thread) {
        return;
    }
    m_thread->requestStop();
    m_thread->wait();
    tsan::takeOver(m_thread.get());
    m_thread->doneRender();
    m_thread.reset();
    if (m_holdsRenderApi) {
        m_holdsRenderApi = false;
        releaseRenderApi();
    }
}

void OpenGlRenderer::update(bool force)
{
    if (m_thread) {
        m_thread->wake(force);
    }
}

bool OpenGlRenderer::isDrawing() const
{
    return m_thread && m_thread->isInitialized();
}

int OpenGlRenderer::lastResult() const
{
    return m_thread ? m_thread->lastResult() : 0;
}

bool OpenGlRenderer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Resize && m_container) {
        m_container->setGeometry(m_panel->rect());
    }
    return QObject::eventFilter(watched, event);
}

void OpenGlRenderer::surfaceResized(int deviceWidth, int deviceHeight)
{
    m_width = deviceWidth;
    m_height = deviceHeight;
    if (m_isPaused && m_isPaused()) {
        ++m_resizeRedraws;
        update(true);
    }
}

void OpenGlRenderer::visibilityChanged(bool visible)
{
    if (!visible) {
        // The platform may free the surface's buffers as soon as this
        // returns: a frame being drawn into them is finished first.
        const std::lock_guard<std::mutex> drawing(m_drawing);
        m_visible = false;
        return;
    }
    m_visible = visible;
    // Shown again or uncovered: nothing was drawn there meanwhile, and a
    // paused engine sends no new frame.
    if (visible) {
        update(true);
    }
}

void OpenGlRenderer::renderUpdateCallback(void *context)
{
    // An engine thread: only signal.
    if (context) {
        static_cast<OpenGlRenderer *>(context)->update(false);
    }
}

} // namespace mpvplayer
