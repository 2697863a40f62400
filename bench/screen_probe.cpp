// Looks at a rectangle of the screen from outside the program being measured.
//
//   screen_probe watch X Y W H RRGGBB TIMEOUT_MS
//       Prints "ready" once it can grab the screen ("already" and stops if the
//       colour is there before anything started), then grabs the rectangle
//       every 10 ms until every pixel in it is the colour (within a small
//       tolerance, as decoded video is never exact). Prints "seen NS", NS being
//       the CLOCK_MONOTONIC time in nanoseconds at which the matching grab
//       returned, or "timeout".
//   screen_probe digest X Y W H
//       Prints a 64-bit digest of the rectangle's pixels: two equal digests a
//       moment apart mean the picture stands still.
//
// The caller starts the measured program itself, after "ready", and takes the
// difference of the two monotonic times: the probe's own start-up stays out of
// the figure.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC on Linux, as Python's monotonic_ns

constexpr auto PollPeriod = std::chrono::milliseconds(10);
constexpr int Tolerance = 48;

int usage()
{
    std::fputs("usage: screen_probe watch X Y W H RRGGBB TIMEOUT_MS\n"
               "       screen_probe digest X Y W H\n",
               stderr);
    return 2;
}

bool parseRect(const QStringList &args, int first, QRect &rect)
{
    bool ok[4] = {};
    rect = QRect(args.at(first).toInt(&ok[0]), args.at(first + 1).toInt(&ok[1]),
                 args.at(first + 2).toInt(&ok[2]), args.at(first + 3).toInt(&ok[3]));
    return ok[0] && ok[1] && ok[2] && ok[3] && rect.width() > 0 && rect.height() > 0;
}

QImage grab(QScreen *screen, const QRect &rect)
{
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool allPixelsAre(const QImage &image, QRgb colour)
{
    if (image.isNull()) {
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (std::abs(qRed(line[x]) - qRed(colour)) > Tolerance ||
                std::abs(qGreen(line[x]) - qGreen(colour)) > Tolerance ||
                std::abs(qBlue(line[x]) - qBlue(colour)) > Tolerance) {
                return false;
            }
        }
    }
    return true;
}

int watch(QScreen *screen, const QRect &rect, QRgb colour, int timeoutMs)
{
    // One grab before "ready" so that the first real one pays no set-up cost,
    // and so that a window left over from an earlier run is not taken for the
    // new one.
    if (allPixelsAre(grab(screen, rect), colour)) {
        std::puts("already");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto next = Clock::now();
    while (Clock::now() < deadline) {
        const QImage image = grab(screen, rect);
        const auto grabbed = Clock::now();
        if (allPixelsAre(image, colour)) {
            const auto ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(grabbed.time_since_epoch());
            std::printf("seen %lld\n", static_cast<long long>(ns.count()));
            return 0;
        }
        next += PollPeriod;
        std::this_thread::sleep_until(next);
    }
    std::puts("timeout");
    return 1;
}

int digest(QScreen *screen, const QRect &rect)
{
    const QImage image = grab(screen, rect);
    if (image.isNull()) {
        return 1;
    }
    // FNV-1a over the visible bytes: cheap and good enough to tell pictures apart.
    quint64 hash = 1469598103934665603ULL;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (qsizetype i = 0; i < qsizetype(image.width()) * 4; ++i) {
            hash = (hash ^ line[i]) * 1099511628211ULL;
        }
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || args.size() < 2) {
        return usage();
    }
    QRect rect;
    if (args.at(1) == QLatin1String("watch") && args.size() == 8 && parseRect(args, 2, rect)) {
        const QColor colour(QLatin1Char('#') + args.at(6));
        bool ok = false;
        const int timeoutMs = args.at(7).toInt(&ok);
        if (!colour.isValid() || !ok) {
            return usage();
        }
        return watch(screen, rect, colour.rgb(), timeoutMs);
    }
    if (args.at(1) == QLatin1String("digest") && args.size() == 6 && parseRect(args, 2, rect)) {
        return digest(screen, rect);
    }
    return usage();
}
