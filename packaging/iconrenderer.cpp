// Writes the program's icon as PNG files for the icon theme's size folders.
// The picture comes from the drawing code the window's own icon uses, so the
// launcher, the file manager and the window show the same one.
#include "widgets/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

// Beyond what any icon theme looks up; guards against a stray argument.
constexpr int LargestSize = 1024;

void fail(const QString &text)
{
    std::fputs(("quorvin_icon_renderer: " + text + "\n").toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    // The build runs where no display may be, and nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        fail(QStringLiteral("usage: quorvin_icon_renderer FOLDER SIZE..."));
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        fail(QStringLiteral("cannot make %1").arg(folder));
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        bool isNumber = false;
        const int size = QByteArray(argv[i]).toInt(&isNumber);
        if (!isNumber || size < 1 || size > LargestSize) {
            fail(QStringLiteral("\"%1\" is not a size from 1 to %2")
                     .arg(QString::fromLocal8Bit(argv[i]))
                     .arg(LargestSize));
            return 2;
        }
        // Whole or not at all: a half-written file would pass for a finished
        // one in the next build.
        QSaveFile file(QStringLiteral("%1/%2.png").arg(folder).arg(size));
        if (!file.open(QIODevice::WriteOnly) || !pictures::appIcon(size).save(&file, "PNG") ||
            !file.commit()) {
            fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
            return 1;
        }
    }
    return 0;
}
