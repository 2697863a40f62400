// What reading config.ini costs the start when the file is not settings: a
// folder, binary data, a file of 1 MiB (the largest one read) and one of
// 50 MB, against an ordinary file. Each is read as the start reads it (the
// whole file, then the ten settings out of it).
//
//   config_read [RUNS]     (default 7; the median is printed)
//
// Exits 0 whether or not the targets are met, 1 when the measurement itself
// cannot run.
#include "settings/appconfig.h"
#include "settings/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Comment lines of about 1 KB after a few real settings, up to `size` bytes.
QByteArray textOfSize(qint64 size)
{
    QByteArray text("[Audio]\nVolume=37\n[Window]\nLeft=30\nTop=40\n");
    const QByteArray comment = "; " + QByteArray(1000, 'c') + "\n";
    text.reserve(size);
    while (text.size() + comment.size() <= size) {
        text += comment;
    }
    return text + QByteArray(size - text.size(), '\n');
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 7);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        binary.append(char(i % 256));
    }
    const struct {
        const char *name;
        QByteArray bytes; // empty: a folder
    } cases[] = {
        {"ordinary file (300 bytes)", textOfSize(300)},
        {"folder", QByteArray()},
        {"binary (4 KiB)", binary},
        {"text of 1 MiB (read)", textOfSize(IniFile::MaxFileSize)},
        {"text of 50 MB", textOfSize(50 * 1024 * 1024)},
    };
    constexpr double TargetMs = 100;
    std::printf("Target: each read within %.0f ms\n", TargetMs);
    for (const auto &item : cases) {
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (item.bytes.isEmpty() ? !QDir().mkpath(path) : !writeFile(path, item.bytes)) {
            std::fprintf(stderr, "cannot make %s\n", item.name);
            return 1;
        }
        std::vector<double> times;
        int volume = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            IniFile ini;
            ini.load(path);
            volume = readAppConfig(ini).volume;
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%-28s %9.3f ms (worst %.3f), volume read %d: %s\n", item.name, median,
                    times.back(), volume, median <= TargetMs ? "meets target" : "MISSES target");
    }
    return 0;
}
