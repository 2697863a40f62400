// Scale of the playlist: a million-entry file loaded into a shown grid, the
// GUI thread's largest stall meanwhile, saving it again, and adding one entry
// and finding the next one in the full list.
//
//   playlist_load [ENTRIES [m3u8]]     (default 1000000, a .qpl)
//
// With "m3u8" the file is an extended M3U with a title before every entry,
// read by that reader and saved as M3U8 again with the titles.
//
// Prints each figure with its target; exits 0 whether or not targets are met,
// 1 when the measurement itself cannot run.
#include "playlist/playlistfile.h"
#include "playlist/playlistformats.h"
#include "playlist/playlistloader.h"
#include "playlist/playlistmodel.h"
#include "playlist/playlistpanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A field of /proc/self/status in KiB, -1 when it cannot be read.
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return -1;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// Makes VmHWM start again from the current resident size, so that building
// the test file does not count as the load's peak.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// Entries of about 60 characters; every hundredth repeats an earlier one in
// other letter case, so where names are compared without case the loaded list
// keeps 99 % of the lines (and all of them where case tells files apart).
QByteArray makeFile(int entries, bool m3u8)
{
    QByteArray out(m3u8 ? "#EXTM3U\n" : "**QVP Playlist**\r\n");
    out.reserve(qsizetype(entries) * (m3u8 ? 100 : 62) + 32);
    for (int i = 0; i < entries; ++i) {
        QByteArray line;
        if (i % 100 == 99) {
            line = QByteArray("/SRV/MEDIA/LIBRARY/SEASON-") + QByteArray::number((i - 50) / 1000) +
                   "/EPISODE-" + QByteArray::number(i - 50).rightJustified(7, '0') +
                   "-FINAL-CUT.MKV";
        } else {
            line = QByteArray("/srv/media/library/season-") + QByteArray::number(i / 1000) +
                   "/episode-" + QByteArray::number(i).rightJustified(7, '0') + "-final-cut.mkv";
        }
        if (m3u8) {
            out.append("#EXTINF:-1,Episode ").append(QByteArray::number(i)).append('\n');
            out.append(line).append('\n');
        } else {
            out.append(line).append("\r\n");
        }
    }
    return out;
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char *what, double value, const char *unit, double target)
{
    std::printf("%-44s %10.3f %-4s (target <= %g %s) %s\n", what, value, unit, target, unit,
                value <= target ? "PASS" : "FAIL");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000000;
    const bool m3u8 = argc > 2 && QByteArray(argv[2]) == "m3u8";
    const int kept = platformNameCase() == NameCase::Folded ? entries - entries / 100 : entries;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fputs("no temporary folder\n", stderr);
        return 1;
    }
    const QString extension = m3u8 ? QStringLiteral(".m3u8") : QStringLiteral(".qpl");
    const QString path = dir.filePath(QStringLiteral("big") + extension);
    {
        const QByteArray bytes = makeFile(entries, m3u8);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fputs("cannot write the test file\n", stderr);
            return 1;
        }
        std::printf("file: %d entries, %.1f MiB, %d expected after de-duplication\n", entries,
                    bytes.size() / 1048576.0, kept);
    }

    PlaylistPanel panel;
    panel.resize(300, 700);
    panel.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const long idleKiB = statusKiB("VmRSS");
    const bool peakReset = resetPeakMemory();

    // The 10 ms ticker stands for everything else the GUI thread has to do.
    QElapsedTimer tickClock;
    double lastTick = -1;
    double largestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = msSince(tickClock);
        if (lastTick >= 0) {
            largestGap = std::max(largestGap, now - lastTick);
        }
        lastTick = now;
    });

    PlaylistLoader loader;
    QElapsedTimer loadClock;
    double loadMs = -1;
    qsizetype loaded = -1;
    QObject::connect(&loader, &PlaylistLoader::finished, [&] {
        PlaylistLoader::Result result = loader.takeResult();
        panel.model()->replaceAll(std::move(result.playlist));
        panel.selectEntry(0);
        panel.view()->viewport()->repaint(); // the grid shows the rows: part of the load
        loadMs = msSince(loadClock);
        loaded = panel.model()->playlist().size();
        // One more tick after the hand-over, so that its stall is counted.
        QTimer::singleShot(50, [] { QCoreApplication::quit(); });
    });
    tickClock.start();
    ticker.start();
    QTimer::singleShot(30, [&] {
        loadClock.start();
        loader.load(path);
    });
    QApplication::exec();
    ticker.stop();
    const long peakKiB = statusKiB("VmHWM");

    if (loaded != kept) {
        std::printf("loaded %lld entries, expected %d\n", static_cast<long long>(loaded), kept);
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    QString error;
    const bool saved = playlistformats::writeFile(dir.filePath(QStringLiteral("saved") + extension),
                                                  panel.model()->playlist().entries(),
                                                  panel.model()->playlist().titles(), &error);
    const double saveMs = msSince(clock);
    if (!saved) {
        std::printf("save failed: %s\n", qPrintable(error));
        return 1;
    }

    // Many single additions and lookups, each with the shown grid; the median
    // is the figure, the worst is printed too (on a busy machine it is the
    // scheduler's, not ours).
    std::vector<double> addMs;
    std::vector<double> nextMs;
    const Playlist &list = panel.model()->playlist();
    for (int i = 0; i < 200; ++i) {
        const QString entry = QStringLiteral("/srv/media/new/added-%1-final-cut-extra.mkv").arg(i);
        clock.start();
        panel.model()->add(entry);
        panel.selectEntry(static_cast<int>(list.size() - 1));
        addMs.push_back(msSince(clock));
        const QString current = list.at((qsizetype(i) * 4999) % list.size()).toUpper();
        clock.start();
        const qsizetype next = list.nextIndex(current);
        nextMs.push_back(msSince(clock));
        if (next < 0 && current != list.entries().last().toUpper()) {
            std::puts("next-entry lookup lost an entry");
            return 1;
        }
    }

    std::printf("idle resident memory: %.1f MiB\n", idleKiB / 1024.0);
    report("load 1,000,000-line file, grid shown", loadMs, "ms", 2000);
    if (peakReset && idleKiB > 0 && peakKiB > 0) {
        report("peak memory above idle", (peakKiB - idleKiB) / 1024.0, "MiB", 300);
    } else {
        std::puts("peak memory above idle: cannot be measured here");
    }
    report("largest 10 ms tick gap while loading", largestGap, "ms", 100);
    report("save the loaded list", saveMs, "ms", 1000);
    std::sort(addMs.begin(), addMs.end());
    std::sort(nextMs.begin(), nextMs.end());
    report("add one entry and select it, median of 200", addMs[addMs.size() / 2], "ms", 1);
    std::printf("  (worst %.3f ms)\n", addMs.back());
    report("next-entry lookup, median of 200", nextMs[nextMs.size() / 2], "ms", 1);
    std::printf("  (worst %.3f ms)\n", nextMs.back());
    return 0;
}
