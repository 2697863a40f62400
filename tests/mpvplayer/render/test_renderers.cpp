// The OpenGL and SDL renderers with the real engine on the virtual display,
// whose OpenGL is Mesa's software one. What the renderers drew is read back
// from the screen, as a user would see it.
#include "../pictureend.h"
#include "../playerfixture.h"
#include "libmpv_binding.h"
#include "media.h"
#include "render/openglrenderer.h"
#include "render/sdlrenderer.h"
#include "render/videorenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

enum class Kind { OpenGl, Sdl };

std::string kindName(Kind kind)
{
    return kind == Kind::OpenGl ? "OpenGL" : "SDL";
}

bool isRed(QColor c)
{
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

// What the screen shows where the widget is: the renderers' own windows included.
QImage grabOnScreen(const QWidget &widget)
{
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

// A 7x7 grid of points from edge to edge, two pixels in from the border.
template <typename Predicate> bool fills(const QImage &image, Predicate predicate)
{
    if (image.isNull()) {
        return false;
    }
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            const int x = 2 + column * (image.width() - 5) / 6;
            const int y = 2 + row * (image.height() - 5) / 6;
            if (!predicate(image.pixelColor(x, y))) {
                return false;
            }
        }
    }
    return true;
}

bool redAllOver(const QWidget &widget)
{
    return fills(grabOnScreen(widget), isRed);
}

bool anyRed(const QImage &image)
{
    return !fills(image, [](QColor c) { return !isRed(c); });
}

bool isDark(QColor c)
{
    return c.red() + c.green() + c.blue() < 30;
}

// The CPU time a thread of this process named `name` has taken, in ns; -1
// when there is none. The scheduler's own count: the clock ticks of
// /proc/.../stat come in 10 ms steps, as coarse as a hidden picture's whole
// cost over a few seconds.
long long threadCpuNs(const QByteArray &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name) {
            continue;
        }
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!schedstat.open(QIODevice::ReadOnly)) {
            return -1;
        }
        // Time on the processor, time waiting for it, and the slices run.
        bool ok = false;
        const long long ns = schedstat.readAll().split(' ').value(0).toLongLong(&ok);
        return ok ? ns : -1;
    }
    return -1;
}

// The engine's own top-level windows: their title ends in its name
// ("clip.mkv - mpv") or their class is its name, depending on the output.
// xwininfo reads both kinds of title, which xdotool's search does not.
QByteArray engineWindows()
{
    QProcess list;
    list.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    list.waitForFinished(10000);
    QByteArray found;
    for (const QByteArray &line : list.readAllStandardOutput().split('\n')) {
        if (line.contains(" - mpv\"") || line.contains("\"mpv\"")) {
            found += line + '\n';
        }
    }
    return found;
}

// Runs `step` on this thread and ends the program if it does not return:
// a renderer that waits for a thread nobody wakes would hang the suite.
template <typename Step> void mustReturn(const char *what, Step step)
{
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!done) {
            std::fprintf(stderr, "%s never returned\n", what);
            std::abort();
        }
    });
    step();
    done = true;
    watchdog.join();
}

QString fakeEngine(const char *name)
{
    return QStringLiteral(QUORVIN_FAKE_ENGINE_DIR "/lib%1.so").arg(QString::fromLatin1(name));
}

// ---------------------------------------------------------------------------
// Through the player, as the application would use it.

class PlayerRenderTest : public PlayerTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        player = std::make_unique<MpvPlayer>();
        player->setRendererMode(GetParam() == Kind::OpenGl ? RenderMode::OpenGL : RenderMode::SDL);
        player->resize(320, 240);
        player->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player.get()));
    }
};

TEST_P(PlayerRenderTest, SolidColourFillsTheVideoAreaAndNoEngineWindowOpens)
{
    playAndWait(testmedia::solidColour(QStringLiteral("red")));
    EXPECT_TRUE(waitFor([&] { return redAllOver(*player); })) << "the picture does not fill";
    EXPECT_EQ(player->propertyString("current-vo"), QStringLiteral("libmpv"));
    EXPECT_EQ(engineWindows(), QByteArray()) << "the engine opened a window of its own";
}

TEST_P(PlayerRenderTest, AMovingPictureChanges)
{
    playAndWait(testmedia::videoWithAudio());
    const auto drawn = [](const QImage &image) {
        return !fills(image, [](QColor c) { return c.red() + c.green() + c.blue() < 30; });
    };
    QImage first;
    ASSERT_TRUE(waitFor([&] {
        first = grabOnScreen(*player);
        return drawn(first);
    })) << "nothing is drawn";
    EXPECT_TRUE(waitFor([&] {
        const QImage later = grabOnScreen(*player);
        return drawn(later) && later != first;
    })) << "the picture stands still";
}

TEST_P(PlayerRenderTest, ThePictureFollowsResizesPausedAndPlaying)
{
    playAndWait(testmedia::solidColour(QStringLiteral("red")));
    ASSERT_TRUE(waitFor([&] { return redAllOver(*player); }));
    // 4:3 sizes, so the clip fills each without bars.
    const struct {
        bool paused;
        QSize size;
    } steps[] = {{true, {480, 360}}, {false, {400, 300}}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.paused ? "paused" : "playing");
        player->setPaused(step.paused);
        ASSERT_TRUE(waitFor([&] { return player->isPaused() == step.paused; }));
        player->resize(step.size);
        ASSERT_TRUE(waitFor([&] { return player->size() == step.size; }));
        EXPECT_TRUE(waitFor([&] { return redAllOver(*player); })) << "the new area is not filled";
    }
}

TEST_P(PlayerRenderTest, NothingOfThePictureStaysWhenNoPictureFollows)
{
    for (const pictureend::Way way : pictureend::AllWays) {
        SCOPED_TRACE(pictureend::name(way));
        playAndWait(testmedia::solidColour(QStringLiteral("red")));
        ASSERT_TRUE(waitFor([&] { return redAllOver(*player); }));
        pictureend::run(*player, way);
        EXPECT_TRUE(waitFor([&] { return fills(grabOnScreen(*player), isDark); }))
            << "the old picture stays";
    }
}

TEST_P(PlayerRenderTest, APausedPictureIsDrawnAgainWhereAWindowCoveredIt)
{
    playAndWait(testmedia::solidColour(QStringLiteral("red")));
    ASSERT_TRUE(waitFor([&] { return redAllOver(*player); }));
    player->setPaused(true);
    ASSERT_TRUE(waitFor([&] { return player->isPaused(); }));
    {
        // The virtual display keeps nothing of a covered window. Half of it:
        // a window covered whole counts as not exposed at all.
        QWidget cover;
        cover.setWindowFlags(Qt::FramelessWindowHint);
        cover.setAutoFillBackground(true);
        QPalette blue = cover.palette();
        blue.setColor(QPalette::Window, Qt::blue);
        cover.setPalette(blue);
        cover.setGeometry(
            QRect(player->mapToGlobal(QPoint(0, 0)), QSize(player->width() / 2, player->height())));
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        ASSERT_TRUE(waitFor([&] { return !redAllOver(*player); }));
    }
    EXPECT_TRUE(waitFor([&] { return redAllOver(*player); })) << "the uncovered area stays empty";
}

// The ways the picture leaves the screen while the engine plays on.
enum class Hiding { Unmapped, Hidden };

const Hiding AllHidings[] = {Hiding::Unmapped, Hiding::Hidden};

const char *hidingName(Hiding hiding)
{
    return hiding == Hiding::Unmapped ? "unmapped from outside, as a window manager minimises"
                                      : "hidden by the program";
}

class HidingTest : public PlayerRenderTest {
protected:
    void hide(Hiding hiding)
    {
        if (hiding == Hiding::Hidden) {
            player->hide();
        } else {
            xdotool(QStringLiteral("windowunmap"));
        }
        QWindow *window = player->windowHandle();
        ASSERT_TRUE(waitFor([&] { return !window->isExposed(); }));
    }
    void show(Hiding hiding)
    {
        if (hiding == Hiding::Hidden) {
            player->show();
        } else {
            xdotool(QStringLiteral("windowmap"));
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player.get()));
    }
    // The share of one core the render thread takes while the engine plays
    // `ms` of the clip.
    double renderThreadShare(int ms)
    {
        const QByteArray thread = GetParam() == Kind::OpenGl ? "OpenGL render" : "SDL render";
        const int32_t from = player->positionMs();
        const long long before = threadCpuNs(thread);
        QElapsedTimer clock;
        clock.start();
        EXPECT_GE(before, 0) << "no thread named " << thread.constData();
        EXPECT_TRUE(waitFor([&] { return player->positionMs() >= from + ms; }))
            << "the clip does not play on";
        const long long after = threadCpuNs(thread);
        return double(after - before) / double(clock.nsecsElapsed());
    }

private:
    void xdotool(const QString &command)
    {
        QProcess::execute(QStringLiteral("xdotool"), {command, QString::number(player->winId())});
    }
};

// Under ThreadSanitizer every wake of the render thread costs about as much
// as drawing a small frame (each lock and atomic goes through the sanitizer,
// the software OpenGL does not): hidden, the thread still woke for each of
// the engine's frames and measured 0.7 % of a core against 1.7 % shown, with
// nothing drawn. There its cost says nothing about drawing; the sanitized
// suite without it keeps the comparison.
#if defined(__SANITIZE_THREAD__)
constexpr bool CostsSayWhatIsDrawn = false;
#else
constexpr bool CostsSayWhatIsDrawn = true;
#endif

TEST_P(HidingTest, AHiddenPictureCostsTheRenderThreadNothingAndComesBackAtOnce)
{
    for (const Hiding hiding : AllHidings) {
        SCOPED_TRACE(hidingName(hiding));
        // Large enough that drawing costs the thread a visible share.
        player->resize(960, 720);
        playAndWait(testmedia::videoWithAudio(60));
        const auto drawn = [](const QImage &image) { return !fills(image, isDark); };
        ASSERT_TRUE(waitFor([&] { return drawn(grabOnScreen(*player)); })) << "nothing is drawn";
        const double shown = renderThreadShare(3000);
        hide(hiding);
        const double hidden = renderThreadShare(3000);
        std::printf("%s, %s: render thread %.1f %% of a core shown, %.1f %% hidden\n",
                    kindName(GetParam()).c_str(), hidingName(hiding), 100 * shown, 100 * hidden);
        if (CostsSayWhatIsDrawn) {
            EXPECT_LT(hidden, shown / 4) << "a hidden picture costs as much as a shown one or more";
        }

        // A paused picture gets no new frame: only the return itself draws it.
        player->setPaused(true);
        ASSERT_TRUE(waitFor([&] { return player->isPaused(); }));
        show(hiding);
        EXPECT_TRUE(waitFor([&] { return drawn(grabOnScreen(*player)); }))
            << "the picture did not come back";
        player->setPaused(false);
    }
}

bool isBlue(QColor c)
{
    return c.blue() > 180 && c.red() < 80 && c.green() < 80;
}

// Red for its first five seconds, blue after.
QString redThenBlue()
{
    return testmedia::clip(
        QStringLiteral("red-then-blue.mkv"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=red:size=320x240:rate=25:duration=10,"
                        "drawbox=x=0:y=0:w=iw:h=ih:color=blue:t=fill:enable='gte(t,5)'"),
         QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
         QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

// Shown again, the area holds the frame the engine stands on now. Paused, the
// engine sends no frame after the return: only the renderer's own redraw can
// put it there, and the virtual display keeps nothing of a window that was
// away. Then the same after the paused engine was sent elsewhere while
// nobody could see it: the frame it stands on is the new one, not the one
// the window left with.
TEST_P(HidingTest, ShownAgainTheCurrentFrameIsDrawnAtOnce)
{
    for (const Hiding hiding : AllHidings) {
        SCOPED_TRACE(hidingName(hiding));
        playAndWait(redThenBlue());
        player->setPaused(true);
        ASSERT_TRUE(waitFor([&] { return player->isPaused(); }));
        ASSERT_TRUE(waitFor([&] { return redAllOver(*player); })) << "the first frame is not drawn";
        hide(hiding);
        show(hiding);
        EXPECT_TRUE(waitFor([&] { return redAllOver(*player); }, 3000))
            << "the paused frame is not drawn again";

        hide(hiding);
        restarts = 0;
        countRestarts();
        player->setPositionMs(7000);
        ASSERT_TRUE(waitFor([&] { return restarts > 0; })) << "the seek did not end";
        MpvPlayerTestAccess::setEventHook(*player, {});
        show(hiding);
        EXPECT_TRUE(waitFor([&] { return fills(grabOnScreen(*player), isBlue); }, 3000))
            << "the frame left behind when the window went is shown, or none";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HidingTest, ::testing::Values(Kind::OpenGl, Kind::Sdl),
                         [](const auto &param) { return kindName(param.param); });

// Counts what reaches the panel's own handlers.
class InputCounter : public QObject {
public:
    int presses = 0;
    int wheels = 0;
    int contextMenus = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        wheels += event->type() == QEvent::Wheel ? 1 : 0;
        contextMenus += event->type() == QEvent::ContextMenu ? 1 : 0;
        return false;
    }
};

TEST_P(PlayerRenderTest, ClicksAndWheelTurnsOverThePictureReachThePanel)
{
    playAndWait(testmedia::solidColour(QStringLiteral("red")));
    ASSERT_TRUE(waitFor([&] { return redAllOver(*player); }));
    InputCounter counter;
    player->installEventFilter(&counter);
    // The real pointer, through the X server, as a user's hand would.
    const QPoint centre = player->mapToGlobal(player->rect().center());
    const auto xdotool = [](const QStringList &arguments) {
        QProcess::execute(QStringLiteral("xdotool"), arguments);
    };
    xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
             QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("click"),
             QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_TRUE(waitFor([&] { return counter.presses >= 1; })) << "the click did not arrive";
    EXPECT_TRUE(waitFor([&] { return counter.wheels >= 1; })) << "the wheel turn did not arrive";
    EXPECT_TRUE(waitFor([&] { return counter.contextMenus == 1; })) << "no context menu request";
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerRenderTest, ::testing::Values(Kind::OpenGl, Kind::Sdl),
                         [](const auto &param) { return kindName(param.param); });

// ---------------------------------------------------------------------------
// The renderers alone, on an engine of the test's own.

// An engine with no video output of its own, as the player starts it for the
// render modes.
class Engine {
public:
    Engine()
    {
        m_holdsLibrary = acquireLibMpv(configuredLibMpvPath()) == 0;
        if (!m_holdsLibrary) {
            return;
        }
        handle = createEngineHandle();
        for (const auto &[name, value] : {std::pair{"vo", "libmpv"},
                                          {"hwdec", "no"},
                                          {"keep-open", "always"},
                                          {"audio-fallback-to-null", "yes"}}) {
            libmpv.mpv_set_option_string(handle, name, value);
        }
        if (libmpv.mpv_initialize(handle) != 0) {
            libmpv.mpv_terminate_destroy(handle);
            handle = nullptr;
        }
    }
    ~Engine()
    {
        if (handle) {
            libmpv.mpv_terminate_destroy(handle);
        }
        if (m_holdsLibrary) {
            releaseLibMpv();
        }
    }

    void play(const QString &file)
    {
        const QByteArray path = file.toLocal8Bit();
        const char *words[] = {"loadfile", path.constData(), nullptr};
        libmpv.mpv_command(handle, words);
    }
    void setPaused(bool paused)
    {
        libmpv.mpv_set_property_string(handle, "pause", paused ? "yes" : "no");
    }
    bool paused() const
    {
        int flag = 0;
        libmpv.mpv_get_property(handle, "pause", MPV_FORMAT_FLAG, &flag);
        return flag != 0;
    }

    mpv_handle *handle = nullptr;

private:
    bool m_holdsLibrary = false;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(engine.handle, nullptr);
        panel.resize(320, 240);
        panel.setAttribute(Qt::WA_NativeWindow);
        panel.setAutoFillBackground(true);
        QPalette black = panel.palette();
        black.setColor(QPalette::Window, Qt::black);
        panel.setPalette(black);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    static bool waitFor(const std::function<bool()> &predicate)
    {
        return QTest::qWaitFor(predicate, 10000);
    }

    // A renderer of the kind on the panel; the OpenGL one takes the engine
    // for paused whenever it asks.
    std::unique_ptr<mpvplayer::VideoRenderer> makeRenderer(Kind kind)
    {
        if (kind == Kind::OpenGl) {
            return std::make_unique<mpvplayer::OpenGlRenderer>(configuredLibMpvPath(), &panel,
                                                               engine.handle, [] { return true; });
        }
        return std::make_unique<mpvplayer::SdlRenderer>(configuredLibMpvPath(), &panel,
                                                        engine.handle);
    }

    // Red drawn all over the panel, then the engine paused on it.
    void playRedAndPause()
    {
        engine.play(testmedia::solidColour(QStringLiteral("red")));
        ASSERT_TRUE(waitFor([&] { return redAllOver(panel); }));
        engine.setPaused(true);
        ASSERT_TRUE(waitFor([&] { return engine.paused(); }));
    }

    Engine engine;
    QWidget panel;
};

TEST_F(RendererTest, OpenGlRedrawsAfterAResizeOnlyWhilePaused)
{
    mpvplayer::OpenGlRenderer renderer(configuredLibMpvPath(), &panel, engine.handle,
                                       [this] { return engine.paused(); });
    engine.play(testmedia::solidColour(QStringLiteral("red")));
    ASSERT_TRUE(waitFor([&] { return redAllOver(panel); }));

    panel.resize(400, 300);
    ASSERT_TRUE(waitFor([&] { return redAllOver(panel); }));
    EXPECT_EQ(renderer.resizeRedraws(), 0) << "a playing picture gets its size with its frames";

    engine.setPaused(true);
    ASSERT_TRUE(waitFor([&] { return engine.paused(); }));
    panel.resize(480, 360);
    EXPECT_TRUE(waitFor([&] { return renderer.resizeRedraws() == 1; }));
    EXPECT_TRUE(waitFor([&] { return redAllOver(panel); })) << "the paused picture was not redrawn";
}

TEST_F(RendererTest, SdlMakesItsTargetOnlyWhenTheSizeChanges)
{
    mpvplayer::SdlRenderer renderer(configuredLibMpvPath(), &panel, engine.handle);
    engine.play(testmedia::videoWithAudio());
    ASSERT_TRUE(renderer.isDrawing()) << "lastResult " << renderer.lastResult();
    ASSERT_TRUE(waitFor([&] { return renderer.targetsCreated() == 1; }));
    EXPECT_EQ(renderer.targetSize(), QSize(320, 240));
    // Frames go on; the target stays.
    for (int i = 0; i < 3; ++i) {
        const QImage before = grabOnScreen(panel);
        ASSERT_TRUE(waitFor([&] { return grabOnScreen(panel) != before; }));
    }
    EXPECT_EQ(renderer.targetsCreated(), 1);

    panel.resize(400, 300);
    EXPECT_TRUE(waitFor([&] { return renderer.targetSize() == QSize(400, 300); }));
    EXPECT_EQ(renderer.targetsCreated(), 2);
}

// The test display's OpenGL is Mesa's software one: the engine writes the
// frames straight into the window's surface there, unless the user names a
// renderer, which then presents them.
TEST_F(RendererTest, SdlDrawsInSoftwareWhereOpenGlIsSoftware)
{
    const struct {
        const char *driver; // SDL_RENDER_DRIVER; nullptr: unset
        bool software;
        bool intoWindowSurface;
    } cases[] = {{nullptr, true, true}, {"opengl", false, false}, {"software", true, false}};
    const QByteArray saved = qgetenv("SDL_RENDER_DRIVER");
    const bool wasSet = qEnvironmentVariableIsSet("SDL_RENDER_DRIVER");
    for (const auto &item : cases) {
        SCOPED_TRACE(item.driver ? item.driver : "unset");
        if (item.driver) {
            qputenv("SDL_RENDER_DRIVER", item.driver);
        } else {
            qunsetenv("SDL_RENDER_DRIVER");
        }
        {
            mpvplayer::SdlRenderer renderer(configuredLibMpvPath(), &panel, engine.handle);
            engine.play(testmedia::solidColour(QStringLiteral("red")));
            ASSERT_TRUE(renderer.isDrawing()) << "lastResult " << renderer.lastResult();
            EXPECT_EQ(renderer.drawsInSoftware(), item.software);
            EXPECT_EQ(renderer.drawsIntoWindowSurface(), item.intoWindowSurface);
            EXPECT_TRUE(waitFor([&] { return redAllOver(panel); }));
        }
    }
    if (wasSet) {
        qputenv("SDL_RENDER_DRIVER", saved);
    } else {
        qunsetenv("SDL_RENDER_DRIVER");
    }
}

TEST_F(RendererTest, DestroyingADrawingRendererReturns)
{
    for (Kind kind : {Kind::OpenGl, Kind::Sdl}) {
        SCOPED_TRACE(kindName(kind));
        std::unique_ptr<mpvplayer::VideoRenderer> renderer = makeRenderer(kind);
        // Pausing leaves the render thread waiting for a frame that never comes.
        ASSERT_NO_FATAL_FAILURE(playRedAndPause());
        mustReturn("destroying a waiting renderer", [&] { renderer.reset(); });
        engine.setPaused(false);
    }
}

// Paints every native window inside the panel black straight through the X
// server, behind the renderer's back: the picture is gone and nothing tells
// the renderer so, as after damage its window system did not report.
void blackenNativeChildren(const QWidget &panel)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t *connection = x11->connection();
    std::vector<xcb_window_t> windows{static_cast<xcb_window_t>(panel.winId())};
    for (size_t i = 0; i < windows.size(); ++i) {
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, windows[i]), nullptr);
        ASSERT_NE(tree, nullptr);
        const xcb_window_t *children = xcb_query_tree_children(tree);
        windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    for (size_t i = 1; i < windows.size(); ++i) {
        const xcb_gcontext_t gc = xcb_generate_id(connection);
        const uint32_t black[] = {screen->black_pixel};
        xcb_create_gc(connection, gc, windows[i], XCB_GC_FOREGROUND, black);
        const xcb_rectangle_t all{0, 0, 4096, 4096};
        xcb_poly_fill_rectangle(connection, windows[i], gc, 1, &all);
        xcb_free_gc(connection, gc);
    }
    // A round trip: the server has drawn when it answers.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// A redraw asked for (a resize, an uncovering) is drawn even when the engine
// announces an update of its own before the render thread has woken: a
// paused engine sends no later frame that would draw it instead.
TEST_F(RendererTest, AnAskedRedrawSurvivesAnEngineUpdateRightAfterIt)
{
    for (Kind kind : {Kind::OpenGl, Kind::Sdl}) {
        SCOPED_TRACE(kindName(kind));
        std::unique_ptr<mpvplayer::VideoRenderer> renderer = makeRenderer(kind);
        ASSERT_NO_FATAL_FAILURE(playRedAndPause());
        // Until the paused engine has stopped sending frames: one that came
        // after the blackening would draw the picture again by itself.
        ASSERT_TRUE(waitFor([&] {
            blackenNativeChildren(panel);
            QTest::qWait(300);
            return !anyRed(grabOnScreen(panel));
        })) << "the picture could not be blackened";

        renderer->update(true);
        renderer->update(false); // as the engine's update callback does
        EXPECT_TRUE(waitFor([&] { return redAllOver(panel); })) << "the asked redraw was lost";
        renderer.reset();
        engine.setPaused(false);
    }
}

// Renderers that cannot start: each must leave the panel undrawn, ignore
// requests for frames and go away at once.
TEST_F(RendererTest, ARendererThatCannotStartDrawsNothingAndGoesAway)
{
    const struct {
        const char *what;
        Kind kind;
        QString library;
        QString sdl;
        int lastResult;
    } cases[] = {
        {"no render API", Kind::OpenGl, fakeEngine("fake_mpv_full"), {}, 0},
        {"no render API", Kind::Sdl, fakeEngine("fake_mpv_full"), {}, 0},
        {"render context refused",
         Kind::OpenGl,
         fakeEngine("fake_mpv_render_fails"),
         {},
         MPV_ERROR_NOT_IMPLEMENTED},
        {"render context refused",
         Kind::Sdl,
         fakeEngine("fake_mpv_render_fails"),
         {},
         MPV_ERROR_NOT_IMPLEMENTED},
        {"no SDL", Kind::Sdl, configuredLibMpvPath(), QStringLiteral("libSDL2-nowhere.so.0"), 0},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what + (" / " + kindName(item.kind)));
        std::unique_ptr<mpvplayer::OpenGlRenderer> gl;
        std::unique_ptr<mpvplayer::SdlRenderer> sdlRenderer;
        if (item.kind == Kind::OpenGl) {
            gl = std::make_unique<mpvplayer::OpenGlRenderer>(item.library, &panel, engine.handle,
                                                             [] { return true; });
            // The thread may still be trying: wait until it has given up.
            ASSERT_TRUE(waitFor([&] { return gl->lastResult() == item.lastResult; }))
                << gl->lastResult();
            gl->update(true);
            gl->update(false);
            EXPECT_FALSE(gl->isDrawing());
        } else {
            sdlRenderer = std::make_unique<mpvplayer::SdlRenderer>(item.library, &panel,
                                                                   engine.handle, item.sdl);
            EXPECT_EQ(sdlRenderer->lastResult(), item.lastResult);
            sdlRenderer->update(true);
            sdlRenderer->update(false);
            EXPECT_FALSE(sdlRenderer->isDrawing());
        }
        // What a working renderer would draw at once. A fixed time on purpose:
        // it checks that nothing is drawn.
        engine.play(testmedia::solidColour(QStringLiteral("red")));
        QTest::qWait(500);
        EXPECT_FALSE(anyRed(grabOnScreen(panel))) << "something was drawn";
        mustReturn("destroying a renderer that never drew", [&] {
            gl.reset();
            sdlRenderer.reset();
        });
    }
}

} // namespace
