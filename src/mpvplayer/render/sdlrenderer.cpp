#include "sdlrenderer.h"

#include "../tsanhandover.h"
#include "renderapi.h"
#include "renderwakeup.h"
#include "sdlbinding.h"
#include "surfacevisibility.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <mpvplayer/displayopengl.h>
#include <utility>
#include <vector>

namespace mpvplayer {

namespace {

int one = 1;
int zero = 0;

// The pixels the engine writes, as SDL and libmpv each name them. A texture
// in the window surface's own format is put into the window by a plain copy;
// in any other, SDL's software renderer converts every pixel of every frame
// on the way (a fifth of the mode's cost at 640x360). SDL's
// formats are 32-bit words, named from the top: on a little-endian machine
// RGB888's bytes lie blue, green, red, padding, which libmpv calls "bgr0".
struct PixelFormat {
    Uint32 sdlFormat;
    const char *engineFormat;
};
constexpr PixelFormat PixelFormats[] = {
    {SDL_PIXELFORMAT_RGB888, "bgr0"},
    {SDL_PIXELFORMAT_BGR888, "rgb0"},
    {SDL_PIXELFORMAT_RGBX8888, "0bgr"},
    {SDL_PIXELFORMAT_BGRX8888, "0rgb"},
};

// The window's format where the engine can write it.
const PixelFormat *engineFormatOf(Uint32 windowFormat)
{
    for (const PixelFormat &format : PixelFormats) {
        if (format.sdlFormat == windowFormat) {
            return &format;
        }
    }
    return nullptr;
}

// The window's format where the engine can write it, else RGBX8888.
PixelFormat pixelFormatFor(Uint32 windowFormat)
{
    const PixelFormat *format = engineFormatOf(windowFormat);
    return format ? *format : PixelFormats[2];
}

} // namespace

// A native child window that only SDL draws into: Qt must neither paint its
// background over SDL's picture nor take its input, which goes on to the panel.
class SdlPanel : public QWidget {
public:
    SdlPanel(SdlRenderer *renderer, QWidget *parent) : QWidget(parent), m_renderer(renderer)
    {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const qreal ratio = devicePixelRatioF();
        m_renderer->panelResized(
            QSize(qRound(event->size().width() * ratio), qRound(event->size().height() * ratio)));
    }

private:
    SdlRenderer *m_renderer;
};

class SdlRenderThread : public QThread {
public:
    SdlRenderThread(SdlRenderer *owner, WId window, mpv_handle *handle)
        : m_owner(owner), m_windowHandle(window), m_handle(handle)
    {
        setStackSize(4 * 1024 * 1024);
        // The name the system shows (top -H, /proc) for this thread.
        setObjectName(QStringLiteral("SDL render"));
    }

    ~SdlRenderThread() override
    {
        // A thread that never started releases nothing itself.
        doneRender();
    }

    bool isInitialized() const { return m_initialized; }
    int lastResult() const { return m_lastResult; }
    QSize targetSize() const { return QSize(m_targetWidth, m_targetHeight); }
    int targetsCreated() const { return m_targetsCreated; }
    // Set before the start.
    bool software() const { return m_software; }
    bool intoWindowSurface() const { return m_intoWindowSurface; }

    void wake(bool force)
    {
        if (m_initialized) {
            m_wakeup.wake(force);
        }
    }

    void requestStop()
    {
        m_stopping = true;
        m_initialized = false;
        requestInterruption();
        m_wakeup.wakeToStop();
    }

    // On the constructing thread, before the start.
    bool initRender(const QString &sdlPath)
    {
        m_holdsSdl = acquireSdl(sdlPath);
        if (!m_holdsSdl) {
            std::fprintf(stderr, "SDL renderer: %s cannot be loaded; the video is not drawn\n",
                         qPrintable(sdlPath.isEmpty() ? configuredSdlPath() : sdlPath));
            return false;
        }
        // SDL's handlers would turn SIGINT and SIGTERM into SDL events that
        // nobody reads: the program could no longer be interrupted.
        sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_lastResult = sdl.SDL_Init(SDL_INIT_VIDEO);
        if (m_lastResult < 0) {
            return fail("SDL_Init");
        }
        m_sdlStarted = true;
        m_window = sdl.SDL_CreateWindowFrom(reinterpret_cast<const void *>(m_windowHandle));
        if (!m_window) {
            m_lastResult = -1;
            return fail("SDL_CreateWindowFrom");
        }
        m_windowFormat = sdl.SDL_GetWindowPixelFormat(m_window);
        m_pixelFormat = pixelFormatFor(m_windowFormat);
        if (!chooseOutput()) {
            m_lastResult = -2;
            return fail("SDL_CreateRenderer");
        }
        SDL_RendererInfo info{};
        m_software = m_intoWindowSurface || (sdl.SDL_GetRendererInfo(m_renderer, &info) == 0 &&
                                             (info.flags & SDL_RENDERER_SOFTWARE) != 0);
        // An OpenGL renderer leaves its context current here; the render
        // thread can take it only once this thread lets go of it.
        if (sdl.SDL_GL_GetCurrentContext()) {
            sdl.SDL_GL_MakeCurrent(m_window, nullptr);
        }
        m_createParams = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_ADVANCED_CONTROL, &one},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        m_lastResult = libmpvRender.mpv_render_context_create(&m_renderContext, m_handle,
                                                              m_createParams.data());
        if (m_lastResult != 0) {
            m_renderContext = nullptr;
            std::fprintf(stderr,
                         "SDL renderer: the engine refused its render context (%d); "
                         "the video is not drawn\n",
                         m_lastResult.load());
            return false;
        }
        // Size, stride and pixels are filled per frame.
        m_renderParams = {
            {MPV_RENDER_PARAM_SW_SIZE, nullptr},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>(m_pixelFormat.engineFormat)},
            {MPV_RENDER_PARAM_SW_STRIDE, nullptr},
            {MPV_RENDER_PARAM_SW_POINTER, nullptr},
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
        libmpvRender.mpv_render_context_set_update_callback(
            m_renderContext, &SdlRenderer::renderUpdateCallback, m_owner);
        m_initialized = true;
        return true;
    }

protected:
    void run() override
    {
        while (!m_stopping && m_initialized) {
            m_wakeup.wait();
            if (m_stopping) {
                break;
            }
            if (m_wakeup.takeForcedRedraw()) {
                renderFrame();
            }
            // Also after a forced frame: see the OpenGL renderer.
            while (m_initialized && (libmpvRender.mpv_render_context_update(m_renderContext) &
                                     MPV_RENDER_UPDATE_FRAME) != 0) {
                // As there: a frame that cannot be seen is dequeued undrawn.
                if (m_owner->m_visible) {
                    renderFrame();
                } else {
                    libmpvRender.mpv_render_context_render(m_renderContext, m_skipParams.data());
                }
            }
        }
        // The objects were made on another thread, but SDL's software and
        // OpenGL paths only need that no two threads use them at once: the
        // constructing thread let go of them before the start.
        doneRender();
        tsan::handOver(this);
    }

private:
    // SDL's first choice is its OpenGL renderer. Where OpenGL itself is drawn
    // by the processor, every frame then goes through a texture upload and a
    // textured quad in software before it reaches the window: SDL's own
    // software renderer puts the frame into the window for a fraction of
    // that. A user's SDL_RENDER_DRIVER still decides. Where the display
    // tells beforehand that its OpenGL is a software one, the OpenGL
    // renderer is not even tried: that alone loaded the software OpenGL and
    // its compiler, tens of MiB that then stayed resident.
    //
    // Without OpenGL, no renderer is needed at all: the engine writes each
    // frame straight into the window's surface, which SDL then puts into the
    // window. SDL's software renderer would only copy a texture into that same
    // surface first, a copy of every pixel of every frame. Returns false when
    // nothing can draw.
    bool chooseOutput()
    {
        const bool userChoice = qEnvironmentVariableIsSet("SDL_RENDER_DRIVER");
        if (!userChoice && probeDisplayOpenGl() == OpenGlKind::Software &&
            (useWindowSurface() || (m_renderer = createSoftwareRenderer()))) {
            return true;
        }
        m_renderer = sdl.SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer || userChoice || !drawsOpenGlInSoftware()) {
            return m_renderer != nullptr;
        }
        sdl.SDL_DestroyRenderer(std::exchange(m_renderer, nullptr));
        if (useWindowSurface() || (m_renderer = createSoftwareRenderer())) {
            return true;
        }
        m_renderer = sdl.SDL_CreateRenderer(m_window, -1, 0);
        return m_renderer != nullptr;
    }

    // SDL keeps a window's surface, by default, as a texture of an
    // accelerated renderer, its OpenGL one: on a software OpenGL every frame
    // would still be uploaded and drawn as a textured quad by the processor.
    // Told so, SDL puts the surface into the window itself (X11's shared
    // memory images), as the engine's own X11 output does.
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still decides. SDL
    // reads the hint once, when a surface is first made.
    static void keepSurfaceOffOpenGl() { sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

    // The engine can write only the four formats above; a window in another
    // (a 16-bit display) gets a texture, which SDL converts.
    bool useWindowSurface()
    {
        if (!engineFormatOf(m_windowFormat)) {
            return false;
        }
        keepSurfaceOffOpenGl();
        m_intoWindowSurface = sdl.SDL_GetWindowSurface(m_window) != nullptr;
        return m_intoWindowSurface;
    }

    SDL_Renderer *createSoftwareRenderer()
    {
        keepSurfaceOffOpenGl();
        return sdl.SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }

    // True when the OpenGL context SDL just made current is a software one
    // (Mesa's llvmpipe and softpipe, or its older swrast).
    bool drawsOpenGlInSoftware() const
    {
        if (!sdl.SDL_GL_GetCurrentContext()) {
            return false;
        }
        using GetString = const unsigned char *(*)(unsigned int);
        const auto getString =
            reinterpret_cast<GetString>(sdl.SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int Renderer = 0x1F01; // GL_RENDERER
        const unsigned char *name = getString ? getString(Renderer) : nullptr;
        if (!name) {
            return false;
        }
        const QByteArray renderer(reinterpret_cast<const char *>(name));
        return renderer.contains("llvmpipe") || renderer.contains("softpipe") ||
               renderer.contains("Software Rasterizer");
    }

    bool fail(const char *what)
    {
        std::fprintf(stderr, "SDL renderer: %s failed (%s); the video is not drawn\n", what,
                     sdl.SDL_GetError());
        return false;
    }

    void renderFrame()
    {
        // Hidden: drawn again when it shows.
        if (m_stopping || !m_initialized || !m_owner->m_visible) {
            return;
        }
        // SDL reads a foreign window's size once and never hears of its
        // resizes; its renderer sizes its output from what it is told here.
        if (m_owner->m_resizePending.exchange(false)) {
            sdl.SDL_SetWindowSize(m_window, m_owner->m_width, m_owner->m_height);
        }
        if (m_intoWindowSurface) {
            renderIntoWindowSurface();
        } else {
            renderThroughTexture();
        }
    }

    void renderIntoWindowSurface()
    {
        // SDL makes the surface anew after a size change, else hands back
        // the one it has. A window's surface is never run-length encoded, so
        // it needs no lock.
        SDL_Surface *surface = sdl.SDL_GetWindowSurface(m_window);
        if (!surface || surface->w <= 0 || surface->h <= 0 || !surface->pixels) {
            return;
        }
        if (surface != m_surface || surface->w != m_targetWidth || surface->h != m_targetHeight) {
            m_surface = surface;
            m_targetWidth = surface->w;
            m_targetHeight = surface->h;
            ++m_targetsCreated;
        }
        renderInto(surface->pixels, surface->pitch);
        sdl.SDL_UpdateWindowSurface(m_window);
    }

    void renderThroughTexture()
    {
        int width = 0;
        int height = 0;
        sdl.SDL_GetWindowSize(m_window, &width, &height);
        if (width <= 0 || height <= 0) {
            return;
        }
        if (!m_texture || width != m_targetWidth || height != m_targetHeight) {
            sdl.SDL_DestroyTexture(m_texture);
            m_texture = sdl.SDL_CreateTexture(m_renderer, m_pixelFormat.sdlFormat,
                                              SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!m_texture) {
                m_targetWidth = m_targetHeight = 0;
                return;
            }
            m_targetWidth = width;
            m_targetHeight = height;
            ++m_targetsCreated;
        }
        void *pixels = nullptr;
        int pitch = 0;
        if (sdl.SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0) {
            return;
        }
        renderInto(pixels, pitch);
        sdl.SDL_UnlockTexture(m_texture);
        sdl.SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        sdl.SDL_RenderPresent(m_renderer);
    }

    // The engine writes the frame at the target's size into its pixels.
    void renderInto(void *pixels, int pitch)
    {
        m_size[0] = m_targetWidth;
        m_size[1] = m_targetHeight;
        m_stride = static_cast<size_t>(pitch);
        m_renderParams[0].data = m_size;
        m_renderParams[2].data = &m_stride;
        m_renderParams[3].data = pixels;
        m_lastResult =
            libmpvRender.mpv_render_context_render(m_renderContext, m_renderParams.data());
    }

    void doneRender()
    {
        m_initialized = false;
        if (m_renderContext) {
            libmpvRender.mpv_render_context_set_update_callback(m_renderContext, nullptr, nullptr);
            libmpvRender.mpv_render_context_free(m_renderContext);
            m_renderContext = nullptr;
        }
        if (m_texture) {
            sdl.SDL_DestroyTexture(m_texture);
            m_texture = nullptr;
        }
        if (m_renderer) {
            sdl.SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
        }
        // The window's surface goes with the window.
        m_surface = nullptr;
        if (m_window) {
            sdl.SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
        if (m_sdlStarted) {
            m_sdlStarted = false;
            sdl.SDL_Quit();
        }
        if (m_holdsSdl) {
            m_holdsSdl = false;
            releaseSdl();
        }
        m_createParams.clear();
        m_renderParams.clear();
        m_skipParams.clear();
    }

    SdlRenderer *m_owner;
    WId m_windowHandle;
    mpv_handle *m_handle;
    std::atomic<int> m_lastResult{0};
    std::vector<mpv_render_param> m_createParams;
    std::vector<mpv_render_param> m_renderParams;
    std::vector<mpv_render_param> m_skipParams;
    mpv_render_context *m_renderContext = nullptr;
    SDL_Window *m_window = nullptr;
    SDL_Renderer *m_renderer = nullptr;
    SDL_Texture *m_texture = nullptr;
    SDL_Surface *m_surface = nullptr;
    Uint32 m_windowFormat = SDL_PIXELFORMAT_UNKNOWN;
    PixelFormat m_pixelFormat = pixelFormatFor(SDL_PIXELFORMAT_UNKNOWN);
    std::atomic<int> m_targetWidth{0};
    std::atomic<int> m_targetHeight{0};
    std::atomic<int> m_targetsCreated{0};
    // libmpv's size parameter: two integers, width then height.
    int m_size[2] = {0, 0};
    size_t m_stride = 0;
    bool m_holdsSdl = false;
    bool m_sdlStarted = false;
    bool m_software = false;
    bool m_intoWindowSurface = false;
    RenderWakeup m_wakeup;
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_stopping{false};
};

SdlRenderer::SdlRenderer(const QString &libraryPath, QWidget *panel, mpv_handle *handle,
                         const QString &sdlPath)
    : m_panel(panel)
{
    m_sdlPanel = new SdlPanel(this, panel);
    m_sdlPanel->setGeometry(panel->rect());
    m_sdlPanel->show();
    panel->installEventFilter(this);
    const WId window = m_sdlPanel->winId(); // makes the native window
    if (QWindow *surface = m_sdlPanel->windowHandle()) {
        surface->installEventFilter(this);
    }
    m_thread = std::make_unique<SdlRenderThread>(this, window, handle);
    // Under Wayland SDL_Init opens SDL's own connection to the compositor and
    // crashes inside SDL beside Qt's; nor could SDL draw into a surface of
    // another connection, and Qt's window id there is no surface at all.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fprintf(stderr, "SDL renderer: SDL cannot draw into this window under Wayland; "
                             "the video is not drawn\n");
        return;
    }
    m_holdsRenderApi = acquireRenderApi(libraryPath);
    if (!m_holdsRenderApi) {
        std::fprintf(stderr, "SDL renderer: %s lacks the render API; the video is not drawn\n",
                     qPrintable(libraryPath));
        return;
    }
    if (m_thread->initRender(sdlPath)) {
        m_visibility = std::make_unique<SurfaceVisibility>(
            m_sdlPanel->windowHandle(), panel,
            [this](bool visible) { visibilityChanged(visible); });
        m_visible = m_visibility->isVisible();
        m_thread->start();
    }
}

SdlRenderer::~SdlRenderer()
{
    m_visibility.reset();
    shutdown();
    // Deleting the child window sends the panel events this filter would
    // otherwise see with the child half destroyed.
    m_panel->removeEventFilter(this);
    delete std::exchange(m_sdlPanel, nullptr);
}

void SdlRenderer::shutdown()
{
    if (!m_thread) {
        return;
    }
    m_thread->requestStop();
    // A started thread releases SDL and the render context as it ends; one
    // that never started does so as it is deleted, here.
    m_thread->wait();
    tsan::takeOver(m_thread.get());
    m_thread.reset();
    if (m_holdsRenderApi) {
        m_holdsRenderApi = false;
        releaseRenderApi();
    }
}

void SdlRenderer::update(bool force)
{
    if (m_thread) {
        m_thread->wake(force);
    }
}

bool SdlRenderer::isDrawing() const
{
    return m_thread && m_thread->isInitialized();
}

int SdlRenderer::lastResult() const
{
    return m_thread ? m_thread->lastResult() : 0;
}

QSize SdlRenderer::targetSize() const
{
    return m_thread ? m_thread->targetSize() : QSize();
}

int SdlRenderer::targetsCreated() const
{
    return m_thread ? m_thread->targetsCreated() : 0;
}

bool SdlRenderer::drawsInSoftware() const
{
    return m_thread && m_thread->software();
}

bool SdlRenderer::drawsIntoWindowSurface() const
{
    return m_thread && m_thread->intoWindowSurface();
}

bool SdlRenderer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Resize && m_sdlPanel) {
        m_sdlPanel->setGeometry(m_panel->rect());
    } else if (event->type() == QEvent::PlatformSurface && m_sdlPanel &&
               watched == m_sdlPanel->windowHandle() &&
               static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                   QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // SDL must let go of the window before it goes (see the OpenGL surface).
        shutdown();
    }
    return QObject::eventFilter(watched, event);
}

void SdlRenderer::panelResized(QSize deviceSize)
{
    m_width = deviceSize.width();
    m_height = deviceSize.height();
    m_resizePending = true;
    // A paused picture would otherwise stay at the old size.
    update(true);
}

void SdlRenderer::visibilityChanged(bool visible)
{
    m_visible = visible;
    // Shown again or uncovered: nothing was drawn there meanwhile, and a
    // paused engine sends no new frame.
    if (visible) {
        update(true);
    }
}

void SdlRenderer::renderUpdateCallback(void *context)
{
    if (context) {
        static_cast<SdlRenderer *>(context)->update(false);
    }
}

} // namespace mpvplayer
