#include "enginesession.h"
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "render/openglrenderer.h" // render
#include "render/sdlrenderer.h"    // render
#include "speedfilter.h"
#include "threadevent.h"
#include "videofilters.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <mpvplayer/mpvplayer.h>
#include <utility>

namespace {

// Applied at every start, before the per-start flag options. The names the
// player hands over are checked (mediaaddress.h), but a playlist or EDL file
// the engine opens names further media itself: it must not follow those to
// its own protocols (a descriptor of this process, say). That is its default,
// stated here so that it stays so.
const char *const DefaultOptions[] = {
    "hwdec=no",    "keep-open=always",        "vd-lavc-dr=no",
    "hr-seek=yes", "hr-seek-framedrop=no",    "seekbarkeyframes=no",
    "ytdl=yes",    "load-unsafe-playlists=no"};

// What embedding the engine's own window needs: keys, clicks and pointer moves
// over the video must reach our window rather than the engine's, and the
// pointer must not be hidden by the engine. The output list is closed: the
// engine's automatic choice may end at an output that opens a window of its
// own. Its GPU output refuses a software-only OpenGL, where it costs about
// three times the CPU of the plain X11 output, so such a machine takes the
// X11 output instead and a real GPU keeps the GPU one (setVideoOutputs lets
// the caller name the one it knows will serve first, sparing the engine the
// refused probe). The GPU output looks for OpenGL only (which it tries first
// anyway): after refusing the software OpenGL it would go on to probe Vulkan,
// and after that probe a second engine start in the same process breaks our
// own connection to the X server.
const char *const EmbeddingInputOptions[] = {"input-vo-keyboard=no", "input-cursor=no",
                                             "cursor-autohide=no"};
#ifdef Q_OS_WIN
// No X11 output here; the GPU output is kept even on a software OpenGL.
const char *const EmbeddingOutputOptions[] = {"gpu-sw=yes"};
constexpr bool HasOutputList = false;
#else
// After the output list.
const char *const EmbeddingOutputOptions[] = {"gpu-api=opengl"};
constexpr bool HasOutputList = true;
#endif
const char *const DefaultVideoOutputs = "gpu,x11";

// The values the window reads while a file plays, with the format each is
// read in; the track list comes before the track choices, so that a track the
// engine has just added is listed when its selection is reported. The
// position is not among them: the engine reports it with every frame, and
// each report would wake the window's thread, some 30 times a second where
// the position timer needs 7 (positionTimerTick).
const std::pair<const char *, mpv_format> ObservedValues[] = {
    {mpvprop::Duration, MPV_FORMAT_DOUBLE},
    {mpvprop::Volume, MPV_FORMAT_DOUBLE},
    {mpvprop::Width, MPV_FORMAT_INT64},
    {mpvprop::Height, MPV_FORMAT_INT64},
    {mpvprop::EstimatedFrameCount, MPV_FORMAT_INT64},
    {mpvprop::ContainerFps, MPV_FORMAT_DOUBLE},
    {mpvprop::FileFormat, MPV_FORMAT_STRING},
    {mpvprop::TrackList, MPV_FORMAT_NODE},
};

// Without it a machine whose sound output cannot open ends every audio-only
// file at once with an error.
const char *const AudioFallbackOption = "audio-fallback-to-null=yes";

void insertSorted(QStringList &list, const QString &value)
{
    auto position = list.begin();
    for (; position != list.end(); ++position) {
        const int order = position->compare(value, Qt::CaseInsensitive);
        if (order == 0) {
            return; // duplicates are ignored
        }
        if (order > 0) {
            break;
        }
    }
    list.insert(position, value);
}

} // namespace

MpvPlayer::MpvPlayer(QWidget *parent)
    : QWidget(parent), m_engine(std::make_unique<EngineSession>()),
      m_libraryFileName(configuredLibMpvPath())
{
    resize(320, 240);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMouseTracking(true);
    // Embedded, the engine draws into this widget's own native window. Wayland
    // has no embedding, and there a native child that Qt paints itself breaks
    // the window around it: under Qt 6.4 the later updates of opaque controls
    // (the progress fill, the playlist grid) never reach the screen, or only
    // long after. The OpenGL output's own surface does not do this.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        setAttribute(Qt::WA_NativeWindow);
    }

    m_positionTimer.setInterval(140);
    connect(&m_positionTimer, &QTimer::timeout, this, &MpvPlayer::positionTimerTick);

    for (const char *option : DefaultOptions) {
        insertSorted(m_options, QString::fromLatin1(option));
    }
    m_lastError = acquireLibMpv(m_libraryFileName);
    m_holdsLibrary = m_lastError == mpvcode::Success;
}

MpvPlayer::~MpvPlayer()
{
    stopEngine();
    m_positionTimer.stop();
    releaseLibrary();
}

void MpvPlayer::releaseLibrary()
{
    if (m_holdsLibrary) {
        m_holdsLibrary = false;
        releaseLibMpv();
    }
}

void MpvPlayer::setRendererMode(RenderMode mode)
{
    if (!m_initialized && mode != m_rendererMode) {
        m_rendererMode = mode;
    }
}

bool MpvPlayer::isLibraryAvailable()
{
    m_lastError = checkLibMpv(m_libraryFileName);
    return m_lastError == 0;
}

QString MpvPlayer::logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Fatal:
        return QStringLiteral("fatal");
    case LogLevel::Error:
        return QStringLiteral("error");
    case LogLevel::Warn:
        return QStringLiteral("warn");
    case LogLevel::Info:
        return QStringLiteral("info");
    case LogLevel::Status:
        return QStringLiteral("status");
    case LogLevel::Verbose:
        return QStringLiteral("v");
    case LogLevel::Debug:
        return QStringLiteral("debug");
    case LogLevel::Trace:
        return QStringLiteral("trace");
    default:
        return QStringLiteral("no");
    }
}

QStringList MpvPlayer::startupOptions() const
{
    QStringList options = m_options;
    if (!m_autoStartPlayback) {
        options << QStringLiteral("pause");
    }
    if (!m_autoLoadSubtitle) {
        options << QStringLiteral("sub=no");
    }
    if (!m_keepAspect) {
        // The engine's option API takes no "no-" prefixes: "no-keepaspect"
        // would be refused and the picture would keep its aspect after all.
        options << QStringLiteral("keepaspect=no");
    }
    if (m_rendererMode == RenderMode::Embedding) {
        for (const char *option : EmbeddingInputOptions) {
            options << QString::fromLatin1(option);
        }
        if (HasOutputList) {
            options << QString::fromLatin1(mpvprop::VideoOutputs) + u'=' +
                           (m_videoOutputs.isEmpty() ? QString::fromLatin1(DefaultVideoOutputs)
                                                     : m_videoOutputs.join(u','));
        }
        for (const char *option : EmbeddingOutputOptions) {
            options << QString::fromLatin1(option);
        }
    }
    options << QString::fromLatin1(AudioFallbackOption);
    if (m_filterMask != 0) {
        options << QString::fromLatin1(mpvprop::VideoFilters) + u'=' +
                       videofilters::chain(m_filterMask);
    }
    return options;
}

void MpvPlayer::startEngine()
{
    if (m_initialized || !m_holdsLibrary || !isLibMpvLoaded()) {
        return;
    }
    m_engine->handle = createEngineHandle();
    if (!m_engine->handle) {
        // This player gives up on the engine; others keep their use of it.
        m_lastError = mpvcode::Unsupported;
        releaseLibrary();
        return;
    }
    m_olderSpeedFilter = speedfilter::needsOlderFilter(libmpv.mpv_client_api_version());
    m_appliedOptions = startupOptions();
    // render: the render-API modes draw through our renderer; the engine's own
    // outputs would open a top-level window of theirs.
    if (m_rendererMode != RenderMode::Embedding) {
        m_appliedOptions << QStringLiteral("vo=libmpv");
    }
    // render: end
    for (const QString &option : m_appliedOptions) {
        applyOption(option);
    }
    const auto abandon = [this] {
        libmpv.mpv_terminate_destroy(m_engine->handle);
        m_engine->handle = nullptr;
    };
    if (!prepareEmbedding()) {
        abandon();
        return;
    }
    // What the window reads while a file plays is what the engine last
    // reported, so that reading it never waits for the engine's core.
    for (const auto &[name, format] : ObservedValues) {
        libmpv.mpv_observe_property(m_engine->handle, 0, name, format);
    }
    libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::CacheBufferingState,
                                MPV_FORMAT_INT64);
    // Lets the position timer leave a paused engine alone.
    libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::Pause, MPV_FORMAT_FLAG);
    // With the pause, whether anything plays at all.
    libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::IdleActive, MPV_FORMAT_FLAG);
    // After the pause: reports of one moment come in the order observed, and
    // the engine pauses as it reaches the end, so the end is handled knowing
    // that.
    libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::EofReached, MPV_FORMAT_FLAG);
    // As numbers: "no" and "auto" then arrive without data, which means off.
    libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::AudioId, MPV_FORMAT_INT64);
    libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::SubtitleId, MPV_FORMAT_INT64);
    // render: tells the renderer when the picture has gone.
    if (m_rendererMode != RenderMode::Embedding) {
        libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::VideoOutputConfigured,
                                    MPV_FORMAT_FLAG);
    } else {
        // Which of the offered outputs served, for the caller to offer first next time.
        libmpv.mpv_observe_property(m_engine->handle, 0, mpvprop::CurrentVideoOutput,
                                    MPV_FORMAT_STRING);
    }
    m_lastError = libmpv.mpv_initialize(m_engine->handle);
    if (m_lastError != 0) {
        abandon();
        return;
    }
    // Asked once, while nothing else keeps the core busy: it never changes.
    char *version = nullptr;
    if (libmpv.mpv_get_property(m_engine->handle, mpvprop::EngineVersion, MPV_FORMAT_STRING,
                                &version) == 0 &&
        version) {
        m_engine->reported.engineVersion = QString::fromUtf8(version);
        libmpv.mpv_free(version);
    }
    m_enginePaused = !m_autoStartPlayback;
    m_lastError = libmpv.mpv_request_log_messages(m_engine->handle,
                                                  logLevelName(m_logLevel).toLatin1().constData());

    m_engine->eventThread = std::make_unique<EngineEventThread>(false);
    m_engine->eventThread->setHandler(
        [this](EngineEventThread *sender) { handleEngineEvents(sender); });
    libmpv.mpv_set_wakeup_callback(m_engine->handle, &MpvPlayer::wakeupCallback, this);
    // render: the renderer attaches to the initialised engine.
    if (m_rendererMode == RenderMode::OpenGL) {
        m_renderer = std::make_unique<mpvplayer::OpenGlRenderer>(
            m_libraryFileName, this, m_engine->handle, [this] { return !isPlaying(); });
    } else if (m_rendererMode == RenderMode::SDL) {
        m_renderer =
            std::make_unique<mpvplayer::SdlRenderer>(m_libraryFileName, this, m_engine->handle);
    }
    // render: end
    m_initialized = true;
}

bool MpvPlayer::prepareEmbedding()
{
    if (m_rendererMode != RenderMode::Embedding) {
        return true;
    }
    if (!libmpv.mpv_set_option || !m_engine->handle) {
        return false;
    }
    int64_t wid = static_cast<int64_t>(winId()); // creates the native window if needed
    m_lastError = libmpv.mpv_set_option(m_engine->handle, mpvprop::Wid, MPV_FORMAT_INT64, &wid);
    if (QWindow *window = windowHandle()) {
        window->installEventFilter(this);
    }
    return m_lastError == 0;
}

bool MpvPlayer::eventFilter(QObject *watched, QEvent *event)
{
    // A window that closes destroys its native children before it deletes the
    // widgets: the engine must let go of the window it draws into first, or
    // it ends the process on the X error that follows.
    if (event->type() == QEvent::PlatformSurface && watched == windowHandle() &&
        static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        stopEngine();
    }
    return QWidget::eventFilter(watched, event);
}

void MpvPlayer::stopEngine()
{
    if (!m_initialized) {
        return;
    }
    sendCommand({QString::fromLatin1(mpvcmd::Stop)});
    m_positionTimer.stop();
    m_lastPosition = -1;
    m_enginePaused = false;
    m_positionMayHaveMoved = true;
    m_positionReadPending = false;
    m_positionTracking = false;
    if (libmpv.mpv_set_wakeup_callback && m_engine->handle) {
        libmpv.mpv_set_wakeup_callback(m_engine->handle, nullptr, this);
    }
    if (m_engine->eventThread) {
        m_engine->eventThread->setHandler(nullptr);
        m_engine->eventThread.reset();
    }
    m_renderer.reset(); // render: its render context goes before the engine handle
    if (libmpv.mpv_terminate_destroy && m_engine->handle) {
        libmpv.mpv_terminate_destroy(m_engine->handle);
    }
    m_engine->handle = nullptr;
    // Answers and reports of the engine that has gone.
    m_engine->pendingReplies.clear();
    m_engine->writesInFlight.clear();
    m_engine->reported = ReportedValues();
    m_engine->holdPosition = false;
    m_engine->loadPending = false;
    m_trackList.clear();
    m_fileName.clear();
    m_entryDone = true;
    m_entryStarted = false;
    m_entryUnplayable = false;
    m_engineIdle = true;
    m_selectedAudioId = 0;
    m_selectedSubtitleId = 0;
    m_initialized = false;
}

void MpvPlayer::videoOutputChanged(bool configured)
{
    // render: the engine's own outputs close their window with the video, and
    // the panel's black shows. Through the render API the engine merely stops
    // sending frames, and the last one would stay on the surface under a
    // following audio file or failure. Drawn now, with no video output left,
    // the engine's picture is empty.
    if (!configured && m_renderer) {
        m_renderer->update(true);
    }
}

void MpvPlayer::wakeupCallback(void *context)
{
    // Runs on one of the engine's threads: only signal.
    auto *player = static_cast<MpvPlayer *>(context);
    if (player && player->m_engine->eventThread) {
        player->m_engine->eventThread->wakeUp();
    }
}

void MpvPlayer::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMoved(event->modifiers(), at.x(), at.y());
    QWidget::mouseMoveEvent(event);
}
