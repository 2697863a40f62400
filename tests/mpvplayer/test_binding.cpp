// The run-time binding of the engine library, and how the player reacts to what
// the binding finds. Stand-in libraries from tests/fakes play engines that are
// missing, incomplete or misbehaving; the installed libmpv plays the real one.
#include "libmpv_binding.h"
#include "mpvplayer_testaccess.h"

#include <QByteArray>
#include <QFile>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <clocale>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mpvplayer/mpvplayer.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char *LibraryVariable = "QUORVIN_LIBMPV";
constexpr const char *RealLibrary = "libmpv.so.2";

// What fake_mpv_init_fails answers from mpv_initialize; a code the binding never
// makes up itself, so the player can be seen to pass the engine's own code on.
constexpr int32_t FakeInitError = MPV_ERROR_EVENT_QUEUE_FULL;

QString fakeEngine(const char *name)
{
    return QStringLiteral(QUORVIN_FAKE_ENGINE_DIR "/lib%1.so").arg(QLatin1String(name));
}

const QString MissingLibrary = QStringLiteral(QUORVIN_FAKE_ENGINE_DIR "/libfake_mpv_absent.so");

// The slots that hold an address, by name; empty while the table is clear.
std::string filledSlots()
{
    std::string filled;
#define QUORVIN_TEST_FILLED(name, required)                                                        \
    if (libmpv.name)                                                                               \
        filled += #name " ";
    QUORVIN_MPV_CLIENT_ENTRY_POINTS(QUORVIN_TEST_FILLED)
#undef QUORVIN_TEST_FILLED
    return filled;
}

// The required slots that hold no address; empty after a successful load.
std::string emptyRequiredSlots()
{
    std::string empty;
#define QUORVIN_TEST_EMPTY(name, required)                                                         \
    if (required && !libmpv.name)                                                                  \
        empty += #name " ";
    QUORVIN_MPV_CLIENT_ENTRY_POINTS(QUORVIN_TEST_EMPTY)
#undef QUORVIN_TEST_EMPTY
    return empty;
}

// Closes a loader handle.
struct LoaderHandleCloser {
    void operator()(void *handle) const { dlclose(handle); }
};
using LoaderHandle = std::unique_ptr<void, LoaderHandleCloser>;

// True while the file is mapped into the process, whoever opened it.
bool isMapped(const QString &file)
{
    const LoaderHandle probe(dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD));
    return probe != nullptr;
}

// The call counters of one stand-in library. They are read through a loader
// reference of their own, which keeps them mapped after the code under test
// releases the library. Not through a second QLibrary: Qt keeps one record per
// file for all its QLibrary objects, so a second one changes what the
// binding's own load and unload do (with Qt 6.4 a QLibrary made for a file that
// another one has loaded takes no reference of its own, and its unload unmaps
// the file under the other).
class FakeEngineCalls {
public:
    explicit FakeEngineCalls(const QString &file)
        : m_library(dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL))
    {
        if (m_library) {
            m_calls = reinterpret_cast<CallsFunction>(dlsym(m_library.get(), "quorvin_fake_calls"));
            m_reset = reinterpret_cast<ResetFunction>(dlsym(m_library.get(), "quorvin_fake_reset"));
        }
        // A library another test left mapped still has that test's counts.
        if (m_reset) {
            m_reset();
        }
    }

    bool isValid() const { return m_calls && m_reset; }
    // -1 for a name the stand-in does not count.
    int operator()(const char *name) const { return m_calls ? m_calls(name) : -1; }

private:
    using CallsFunction = int (*)(const char *);
    using ResetFunction = void (*)();
    LoaderHandle m_library;
    CallsFunction m_calls = nullptr;
    ResetFunction m_reset = nullptr;
};

// Sets the whole locale for one test and puts the previous one back.
class ScopedLocale {
public:
    explicit ScopedLocale(const char *locale) : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        m_applied = std::setlocale(LC_ALL, locale) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

    bool applied() const { return m_applied; }

private:
    std::string m_saved;
    bool m_applied = false;
};

// Names a row of a case table in the test's name.
template <typename Case> std::string caseLabel(const ::testing::TestParamInfo<Case> &tested)
{
    return tested.param.label;
}

// Every test starts and must end with the binding unloaded. A test that leaves
// it loaded fails, and the binding is then cleared so that the fault is not
// reported again by every test after it.
class BindingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(isLibMpvLoaded()) << "an earlier test left it loaded"; }

    void TearDown() override
    {
        if (isLibMpvLoaded() || !filledSlots().empty()) {
            ADD_FAILURE() << "the test left the binding loaded; slots: " << filledSlots();
            forceUnloaded();
        }
    }

private:
    static void forceUnloaded()
    {
        unloadLibMpv();
        if (isLibMpvLoaded()) {
            // The binding's own handle no longer releases: replace it with a
            // library no test keeps a second reference to, then release that.
            loadLibMpv(fakeEngine("fake_mpv_create_null"));
            unloadLibMpv();
        }
    }
};

// --- What the binding answers for each kind of library.

struct EngineCase {
    const char *label;
    const char *library; // a stand-in's name; nullptr for a file that does not exist
    int32_t load;        // loadLibMpv
    bool createClient;   // the optional slot is filled after the load
    int32_t check;       // checkLibMpv on an unloaded binding
    // Engine calls that checkLibMpv makes: every handle it gets must be destroyed.
    int creates;
    int initializes;
    int destroys;
};

const EngineCase EngineCases[] = {
    {"Complete", "fake_mpv_full", 0, true, 0, 1, 1, 1},
    {"WithoutOptionalCreateClient", "fake_mpv_no_create_client", 0, false, 0, 1, 1, 1},
    {"WithoutRequiredWaitEvent", "fake_mpv_missing_wait_event", -18, false, -20, 0, 0, 0},
    {"InitializeFails", "fake_mpv_init_fails", 0, true, -3, 1, 1, 1},
    {"CreateGivesNoHandle", "fake_mpv_create_null", 0, true, -18, 1, 0, 0},
    {"MissingFile", nullptr, -20, false, -20, 0, 0, 0},
};

// Names the row, not its bytes, when a case fails.
void PrintTo(const EngineCase &c, std::ostream *os)
{
    *os << c.label;
}

class EngineCaseTest : public BindingTest, public ::testing::WithParamInterface<EngineCase> {
protected:
    static QString file()
    {
        return GetParam().library ? fakeEngine(GetParam().library) : MissingLibrary;
    }
};

TEST_P(EngineCaseTest, LoadAnswersAndFillsTheTableOnlyOnSuccess)
{
    const EngineCase &c = GetParam();
    EXPECT_EQ(loadLibMpv(file()), c.load);
    if (c.load == 0) {
        EXPECT_TRUE(isLibMpvLoaded());
        EXPECT_EQ(emptyRequiredSlots(), "");
        EXPECT_EQ(libmpv.mpv_create_client != nullptr, c.createClient);
        unloadLibMpv();
    } else {
        // A refused library must not leave half a table behind.
        EXPECT_FALSE(isLibMpvLoaded());
        EXPECT_EQ(filledSlots(), "");
    }
    EXPECT_FALSE(isLibMpvLoaded());
    EXPECT_EQ(filledSlots(), "");
}

TEST_P(EngineCaseTest, CheckAnswersAndLeavesTheBindingUnloaded)
{
    EXPECT_EQ(checkLibMpv(file()), GetParam().check);
    EXPECT_FALSE(isLibMpvLoaded());
    EXPECT_EQ(filledSlots(), "");
}

INSTANTIATE_TEST_SUITE_P(Binding, EngineCaseTest, ::testing::ValuesIn(EngineCases),
                         caseLabel<EngineCase>);

// The rows with a library to count calls in.
std::vector<EngineCase> standInCases()
{
    std::vector<EngineCase> cases;
    for (const EngineCase &c : EngineCases) {
        if (c.library) {
            cases.push_back(c);
        }
    }
    return cases;
}

using EngineCallsTest = EngineCaseTest;

TEST_P(EngineCallsTest, CheckDestroysEveryHandleItCreates)
{
    const EngineCase &c = GetParam();
    {
        const FakeEngineCalls calls(file());
        ASSERT_TRUE(calls.isValid());
        checkLibMpv(file());
        EXPECT_EQ(calls("mpv_create"), c.creates);
        EXPECT_EQ(calls("mpv_initialize"), c.initializes);
        EXPECT_EQ(calls("mpv_terminate_destroy"), c.destroys);
    }
}

INSTANTIATE_TEST_SUITE_P(Binding, EngineCallsTest, ::testing::ValuesIn(standInCases()),
                         caseLabel<EngineCase>);

// --- Releasing.

using BindingStateTest = BindingTest;

TEST_F(BindingStateTest, CheckOnALoadedBindingAnswersWithoutTryingTheEngine)
{
    // This library would answer -3 if it were tried.
    const QString file = fakeEngine("fake_mpv_init_fails");
    ASSERT_EQ(loadLibMpv(file), 0);
    {
        const FakeEngineCalls calls(file);
        ASSERT_TRUE(calls.isValid());
        EXPECT_EQ(checkLibMpv(file), 0);
        EXPECT_EQ(calls("mpv_create"), 0);
        // It did not load the library, so it must not release it either.
        EXPECT_TRUE(isLibMpvLoaded());
        EXPECT_EQ(emptyRequiredSlots(), "");
    }
    unloadLibMpv();
}

TEST_F(BindingStateTest, UnloadOnAnUnloadedBindingOnlyEmptiesTheSlots)
{
    libmpv.mpv_free = [](void *) {};
    unloadLibMpv();
    EXPECT_FALSE(isLibMpvLoaded());
    EXPECT_EQ(filledSlots(), "");
}

// The binding keeps a library that a second load replaced, because an engine
// created from it may still be running.
TEST_F(BindingStateTest, SecondLoadKeepsTheFirstLibraryMappedAfterUnload)
{
    // The first load is never released: a private copy keeps it from
    // reaching the other tests.
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("libfake_mpv_copy.so"));
    ASSERT_TRUE(QFile::copy(fakeEngine("fake_mpv_full"), file));
    ASSERT_EQ(loadLibMpv(file), 0);
    ASSERT_EQ(loadLibMpv(file), 0);
    unloadLibMpv();
    EXPECT_FALSE(isLibMpvLoaded());
    EXPECT_EQ(filledSlots(), "");
    EXPECT_TRUE(isMapped(file));
}

// --- The installed engine.

class RealEngineTest : public BindingTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(RealEngineTest, Loads)
{
    EXPECT_EQ(loadLibMpv(QString::fromLatin1(GetParam())), 0);
    EXPECT_EQ(emptyRequiredSlots(), "");
    EXPECT_NE(libmpv.mpv_create_client, nullptr);
    unloadLibMpv();
}

// The GUI library puts the process in the user's locale, under which libmpv
// refuses to create a handle unless the binding switches the numbers back.
TEST_P(RealEngineTest, CheckSucceedsUnderANonCNumericLocale)
{
    // Spelt as the system lists it: libmpv takes "C.UTF-8" as "C", but not this.
    const ScopedLocale locale("C.utf8");
    ASSERT_TRUE(locale.applied());
    const QString file = QString::fromLatin1(GetParam());
    {
        ASSERT_EQ(loadLibMpv(file), 0);
        mpv_handle *refused = libmpv.mpv_create();
        EXPECT_EQ(refused, nullptr)
            << "the engine takes this locale: the check below shows nothing";
        if (refused) {
            libmpv.mpv_terminate_destroy(refused);
        }
        unloadLibMpv();
    }
    EXPECT_EQ(checkLibMpv(file), 0);
    EXPECT_FALSE(isLibMpvLoaded());
}

// An empty path stands for the platform's default file.
INSTANTIATE_TEST_SUITE_P(Binding, RealEngineTest, ::testing::Values("", RealLibrary),
                         [](const auto &tested) {
                             return std::string(*tested.param ? "NamedFile" : "DefaultFile");
                         });

// --- The player on top of the binding.

// Points the player at a library through the environment and puts the
// environment back afterwards.
class PlayerLibraryTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        m_wasSet = qEnvironmentVariableIsSet(LibraryVariable);
        m_saved = qgetenv(LibraryVariable);
    }

    void TearDown() override
    {
        if (m_wasSet) {
            qputenv(LibraryVariable, m_saved);
        } else {
            qunsetenv(LibraryVariable);
        }
        BindingTest::TearDown();
    }

    static void useLibrary(const QString &file) { qputenv(LibraryVariable, file.toLocal8Bit()); }

private:
    bool m_wasSet = false;
    QByteArray m_saved;
};

TEST_F(PlayerLibraryTest, TheVariableChoosesTheLibraryAndEmptyMeansTheDefault)
{
    struct Choice {
        bool set;
        QString value;
        QString expected;
    };
    const Choice choices[] = {
        {false, QString(), QString::fromLatin1(RealLibrary)},
        {true, QString(), QString::fromLatin1(RealLibrary)},
        {true, fakeEngine("fake_mpv_full"), fakeEngine("fake_mpv_full")},
    };
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.value.toStdString());
        if (choice.set) {
            useLibrary(choice.value);
        } else {
            qunsetenv(LibraryVariable);
        }
        const MpvPlayer player;
        EXPECT_EQ(player.libraryFileName(), choice.expected);
        EXPECT_EQ(player.lastError(), 0);
        EXPECT_TRUE(isLibMpvLoaded());
    }
}

TEST_F(PlayerLibraryTest, TheLastPlayerToGoUnloadsTheLibrary)
{
    useLibrary(fakeEngine("fake_mpv_full"));
    auto first = std::make_unique<MpvPlayer>();
    auto second = std::make_unique<MpvPlayer>();
    ASSERT_EQ(first->lastError(), 0);
    ASSERT_EQ(second->lastError(), 0);
    const std::string allSlots = filledSlots();
    ASSERT_FALSE(allSlots.empty());

    first.reset();
    EXPECT_TRUE(isLibMpvLoaded());
    EXPECT_EQ(filledSlots(), allSlots);
    second.reset();
    EXPECT_FALSE(isLibMpvLoaded());
    EXPECT_EQ(filledSlots(), "");
}

TEST_F(PlayerLibraryTest, APlayerWithoutAnEngineHandleLeavesTheLibraryToTheOthers)
{
    useLibrary(fakeEngine("fake_mpv_create_null"));
    MpvPlayer keeping;
    MpvPlayer failing;
    failing.play(QStringLiteral("clip.mkv"));
    EXPECT_EQ(failing.lastError(), -18);
    EXPECT_TRUE(isLibMpvLoaded());
    EXPECT_NE(filledSlots(), "");
}

TEST_F(PlayerLibraryTest, MissingLibraryIsReportedAndPlayStartsNothing)
{
    useLibrary(MissingLibrary);
    MpvPlayer player;
    EXPECT_EQ(player.lastError(), -20);
    EXPECT_FALSE(player.isLibraryAvailable());
    EXPECT_EQ(player.lastError(), -20);
    player.play(QStringLiteral("missing.mkv"));
    EXPECT_FALSE(player.isInitialized());
    EXPECT_EQ(MpvPlayerTestAccess::handle(player), nullptr);
}

TEST_F(PlayerLibraryTest, NoEngineHandleUnloadsTheLibrary)
{
    useLibrary(fakeEngine("fake_mpv_create_null"));
    MpvPlayer player;
    ASSERT_EQ(player.lastError(), 0);
    player.play(QStringLiteral("clip.mkv"));
    EXPECT_EQ(player.lastError(), -18);
    EXPECT_FALSE(player.isInitialized());
    EXPECT_FALSE(isLibMpvLoaded());
    EXPECT_EQ(filledSlots(), "");
    // With the library gone a second attempt must stay a quiet no-op.
    player.play(QStringLiteral("clip.mkv"));
    EXPECT_FALSE(player.isInitialized());
}

TEST_F(PlayerLibraryTest, FailedInitializeDestroysTheHandleAndKeepsTheCode)
{
    const QString file = fakeEngine("fake_mpv_init_fails");
    useLibrary(file);
    MpvPlayer player;
    {
        const FakeEngineCalls calls(file);
        ASSERT_TRUE(calls.isValid());
        player.play(QStringLiteral("clip.mkv"));
        EXPECT_FALSE(player.isInitialized());
        EXPECT_EQ(player.lastError(), FakeInitError);
        EXPECT_EQ(MpvPlayerTestAccess::handle(player), nullptr);
        EXPECT_EQ(calls("mpv_create"), 1);
        EXPECT_EQ(calls("mpv_terminate_destroy"), 1);
        // A file is loaded only into a running engine.
        EXPECT_EQ(calls("mpv_command"), 0);
    }
}

TEST_F(PlayerLibraryTest, NeverPlayedPlayerMakesNoEngineCall)
{
    const QString file = fakeEngine("fake_mpv_full");
    useLibrary(file);
    const FakeEngineCalls calls(file);
    ASSERT_TRUE(calls.isValid());
    {
        const MpvPlayer player;
        ASSERT_EQ(player.lastError(), 0);
    }
    for (const char *name : {"mpv_create", "mpv_initialize", "mpv_terminate_destroy",
                             "mpv_set_option", "mpv_set_option_string", "mpv_command"}) {
        EXPECT_EQ(calls(name), 0) << name;
    }
}

// The engine answers a synchronous call only once its core is free, and the
// core may be busy for a long while: a file that will not open, a video output
// starting, a stream that stalls. No timing shows that wait reliably; the
// stand-in counts the calls instead. Once the engine runs, nothing the window
// does while a file plays or loads may call an entry point that waits for the
// core: each operation below goes out asynchronously or answers from what the
// engine has reported.
TEST_F(PlayerLibraryTest, PlaybackNeverWaitsForTheEngine)
{
    const QString file = fakeEngine("fake_mpv_full");
    useLibrary(file);
    MpvPlayer player;
    player.play(QStringLiteral("clip.mkv")); // the engine's set-up may wait
    ASSERT_TRUE(player.isInitialized());
    const FakeEngineCalls calls(file);
    ASSERT_TRUE(calls.isValid());
    const char *const waitingCalls[] = {
        "mpv_command",        "mpv_command_node",        "mpv_command_ret",
        "mpv_command_string", "mpv_set_property",        "mpv_set_property_string",
        "mpv_get_property",   "mpv_get_property_string", "mpv_get_property_osd_string",
        "mpv_set_option",     "mpv_set_option_string",   "mpv_wait_async_requests"};
    const struct {
        const char *what;
        std::function<void(MpvPlayer &)> run;
    } operations[] = {
        {"play another file", [](MpvPlayer &p) { p.play(QStringLiteral("next.mkv"), 1500); }},
        {"pause and resume",
         [](MpvPlayer &p) {
             p.pause();
             p.resume(false);
             p.setPaused(true);
             p.resume(true);
         }},
        {"seek",
         [](MpvPlayer &p) {
             p.setPositionMs(5000);
             p.seek(-1000, false);
         }},
        {"volume and speed",
         [](MpvPlayer &p) {
             p.setVolume(40);
             p.setSpeed(150);
         }},
        {"A-B loop", [](MpvPlayer &p) { p.setAbLoop(1000, 2000, 0); }},
        {"track change", [](MpvPlayer &p) { p.selectTrack(TrackKind::Audio, 2); }},
        {"subtitle file", [](MpvPlayer &p) { p.addTrack(TrackKind::Subtitle, "subs.srt"); }},
        {"screenshot",
         [](MpvPlayer &p) {
             p.takeScreenshot(QStringLiteral("shot.png"), ScreenshotMode::VideoOnly);
         }},
        {"filters and zoom",
         [](MpvPlayer &p) {
             p.setFilters(FilterPreset::Sharpen);
             p.setZoom(ZoomPreset::Percent150);
         }},
        {"subtitle style",
         [](MpvPlayer &p) { p.setSubtitleStyle(QStringLiteral("Sans"), 20, Qt::yellow); }},
        {"text and frame step",
         [](MpvPlayer &p) {
             p.showText(QStringLiteral("hello"), 1000);
             p.stepFrame(true);
         }},
        {"what the window reads",
         [](MpvPlayer &p) {
             p.updateTrackList();
             (void)p.positionMs();
             (void)p.durationMs();
             (void)p.isPaused();
             (void)p.volume();
             (void)p.videoWidth();
             (void)p.mediaDetails();
             (void)p.engineVersion();
         }},
        {"stop", [](MpvPlayer &p) { p.stop(); }},
        {"give up the file", [](MpvPlayer &p) { p.unloadFile(); }},
    };
    int32_t marker = 0;
    for (const auto &operation : operations) {
        SCOPED_TRACE(operation.what);
        operation.run(player);
        // The stand-in answers in order: once this reply is in, so are those
        // of the operation, and whatever the player did on them.
        QSignalSpy replied(&player, &MpvPlayer::commandReplied);
        ASSERT_EQ(player.sendCommand({QStringLiteral("ignore")}, ++marker), 0);
        ASSERT_TRUE(replied.wait(5000));
        for (const char *name : waitingCalls) {
            EXPECT_EQ(calls(name), 0) << name;
        }
    }
}

} // namespace
