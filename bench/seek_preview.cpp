// How quickly the seek-bar pictures come, and what making them costs the
// video that plays meanwhile.
//
//   seek_preview FILE [PICTURES]      (default 40)
//
// While FILE plays in a shown 640x360 panel (the engine's own window, as the
// program embeds it), a previewer of the same file is asked as a pointer
// sweeping the progress bar asks it:
// 1. the first picture: from the first request to the picture, of a
//    previewer given the file beforehand (as the window does when the
//    pointer crosses the controls on its way to the bar) and of one given
//    the file with the request (the hidden engine's start included, as when
//    the pointer comes straight onto the bar);
// 2. the next ones: PICTURES requests for whole seconds spread over the file,
//    each made 30 ms after the previous picture came (a pointer moving on),
//    timed from request to picture;
// 3. a sweep: a request every 16 ms (a pointer's moves at 60 Hz) for 3 s,
//    then the pointer stops: the time from the stop to its picture.
// Around each phase it reads the playing engine's dropped frames
// (frame-drop-count, the decoder's, and vo-drop-frame-count, the output's);
// the same reading over an equal time with no previewer asked says what the
// machine drops on its own.
//
// Prints the figures and exits 0 whether or not the targets are met; 1 only
// when the measurement itself cannot run.
#include "libmpv_binding.h"
#include "mpvplayer_testaccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mpvplayer/framepreviewer.h>
#include <vector>

namespace {

constexpr double FirstTargetMs = 300.0;
constexpr double NextTargetMs = 100.0;
constexpr int PointerPaceMs = 30;
constexpr int SweepStepMs = 16;
constexpr int SweepMs = 3000;

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(fraction * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

struct Drops {
    int64_t decoder = 0;
    int64_t output = 0;
    Drops operator-(const Drops &o) const { return {decoder - o.decoder, output - o.output}; }
};

Drops readDrops(MpvPlayer &player)
{
    Drops drops;
    mpv_handle *handle = MpvPlayerTestAccess::handle(player);
    libmpv.mpv_get_property(handle, "frame-drop-count", MPV_FORMAT_INT64, &drops.decoder);
    libmpv.mpv_get_property(handle, "vo-drop-frame-count", MPV_FORMAT_INT64, &drops.output);
    return drops;
}

// Runs the event loop for ms.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the previewer answers timeMs; the milliseconds
// that took, or a negative number after 10 s.
double awaitPicture(FramePreviewer &previewer, qint64 timeMs, const QElapsedTimer &since)
{
    QEventLoop loop;
    double took = -1;
    const auto connection = QObject::connect(&previewer, &FramePreviewer::previewReady, &loop,
                                             [&](qint64 answered, const QImage &) {
                                                 if (answered == timeMs) {
                                                     took = double(since.nsecsElapsed()) / 1e6;
                                                     loop.quit();
                                                 }
                                             });
    QObject::connect(&previewer, &FramePreviewer::previewsUnavailable, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return took;
}

void printDrops(const char *what, const Drops &drops, double seconds)
{
    std::printf("  %-34s decoder %lld, output %lld (over %.1f s)\n", what,
                static_cast<long long>(drops.decoder), static_cast<long long>(drops.output),
                seconds);
}

int run(MpvPlayer &player, FramePreviewer &previewer, const QString &file, int pictures)
{
    const double lengthMs = player.propertyDouble("duration") * 1000.0;
    if (lengthMs < 10000) {
        std::puts("failed: the clip is shorter than 10 s");
        return 1;
    }
    // Frames the machine drops on its own while the file plays.
    idle(2000);
    QElapsedTimer clock;
    Drops before = readDrops(player);
    clock.start();
    idle(SweepMs + 2000);
    const Drops alone = readDrops(player) - before;
    const double aloneSeconds = double(clock.elapsed()) / 1000.0;

    before = readDrops(player);
    QElapsedTimer phases;
    phases.start();

    // 1. The first picture: of the previewer given the file when it started,
    // as the window gives it, and of one given the file with the request.
    const qint64 firstAt = qint64(lengthMs / 3) / 1000 * 1000;
    clock.start();
    previewer.request(firstAt);
    const double first = awaitPicture(previewer, firstAt, clock);
    double cold = -1;
    {
        FramePreviewer late;
        clock.start();
        late.setFile(file);
        late.request(firstAt + 1000);
        cold = awaitPicture(late, firstAt + 1000, clock);
    }
    if (first < 0 || cold < 0) {
        std::puts("failed: no first picture within 10 s");
        return 1;
    }

    // 2. The next ones, one after another.
    std::vector<double> next;
    int missing = 0;
    for (int i = 0; i < pictures; ++i) {
        // Whole seconds spread over the file, never one asked before.
        const double share = ((i * 7919) % pictures + 0.5) / pictures;
        const qint64 at = qint64((lengthMs - 1000) * share) / 1000 * 1000;
        idle(PointerPaceMs);
        clock.start();
        previewer.request(at);
        const double took = awaitPicture(previewer, at, clock);
        if (took < 0) {
            ++missing;
        } else {
            next.push_back(took);
        }
    }

    // 3. A sweep at the pointer's pace, then a stop.
    QElapsedTimer sweep;
    sweep.start();
    qint64 lastAsked = -1;
    int asked = 0;
    int answered = 0;
    const auto counting = QObject::connect(&previewer, &FramePreviewer::previewReady,
                                           [&answered](qint64, const QImage &) { ++answered; });
    while (sweep.elapsed() < SweepMs) {
        const double share = double(sweep.elapsed()) / SweepMs;
        const qint64 at = qint64(share * (lengthMs - 1000)) / 1000 * 1000 + 500;
        if (at != lastAsked) {
            previewer.request(at);
            lastAsked = at;
            ++asked;
        }
        idle(SweepStepMs);
    }
    QObject::disconnect(counting);
    const qint64 stopAt = qint64(lengthMs / 2) / 1000 * 1000 + 250;
    clock.start();
    previewer.request(stopAt);
    const double stop = awaitPicture(previewer, stopAt, clock);
    const Drops withPreviews = readDrops(player) - before;
    const double previewSeconds = double(phases.elapsed()) / 1000.0;

    std::printf("Pictures of %s, %d px wide\n", qPrintable(file), previewer.pictureWidth());
    std::printf("  first picture, file set beforehand:   %.1f ms (target %.0f ms: %s)\n", first,
                FirstTargetMs, first <= FirstTargetMs ? "met" : "NOT met");
    std::printf("  first picture, file set with it:      %.1f ms, the hidden engine's start "
                "included (target %.0f ms: %s)\n",
                cold, FirstTargetMs, cold <= FirstTargetMs ? "met" : "NOT met");
    std::printf("  next pictures (%zu, %d ms apart):  median %.1f ms, p95 %.1f ms, max %.1f ms "
                "(target %.0f ms: %s)%s\n",
                next.size(), PointerPaceMs, percentile(next, 0.5), percentile(next, 0.95),
                next.empty() ? 0.0 : *std::max_element(next.begin(), next.end()), NextTargetMs,
                percentile(next, 1.0) <= NextTargetMs ? "met by all" : "NOT met by all",
                missing ? " - some never came" : "");
    std::printf("  sweep: %d requests in %d ms, %d pictures shown on the way; stop to its "
                "picture %.1f ms\n",
                asked, SweepMs, answered, stop);
    std::puts("Dropped frames of the playing video:");
    printDrops("alone:", alone, aloneSeconds);
    printDrops("while pictures were made:", withPreviews, previewSeconds);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: seek_preview FILE [PICTURES]\n", stderr);
        return 2;
    }
    const QString file = args.at(1);
    const int pictures = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 40;

    MpvPlayer player;
    player.setWindowTitle(QStringLiteral("seek_preview"));
    player.setGeometry(0, 0, 640, 360);
    player.show();

    int result = 1;
    FramePreviewer previewer;
    QObject::connect(&player, &MpvPlayer::fileLoaded, &player, [&] {
        // Once: the measurement runs its own event loops.
        static bool started = false;
        if (std::exchange(started, true)) {
            return;
        }
        previewer.setFile(file);
        QTimer::singleShot(0, &player, [&] {
            result = run(player, previewer, file, pictures);
            QApplication::exit(result);
        });
    });
    QTimer::singleShot(0, &player, [&] {
        player.play(file);
        if (!player.isInitialized()) {
            std::puts("failed: the engine did not start");
            QApplication::exit(1);
        }
    });
    QTimer::singleShot(120000, &player, [] {
        std::puts("failed: no figures within 120 s");
        QApplication::exit(1);
    });
    QApplication::exec();
    return result;
}
