// A bare player panel that plays a file, pauses it and then just sits there,
// for measuring what a paused player costs when the program itself cannot be
// paused from outside.
//
//   paused_player X Y W H FILE
//
// Prints "paused" once the engine reports the pause, "failed: ..." otherwise.
// Runs until it is killed.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <mpvplayer/mpvplayer.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 6) {
        std::fputs("usage: paused_player X Y W H FILE\n", stderr);
        return 2;
    }

    MpvPlayer player;
    player.setWindowTitle(QStringLiteral("paused_player"));
    player.setGeometry(args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(),
                       args.at(4).toInt());
    player.show();

    const auto fail = [](const char *why) {
        std::printf("failed: %s\n", why);
        std::fflush(stdout);
        QApplication::exit(1);
    };
    // Pause a moment after loading so that frames have reached the screen and
    // the pause is the same one a viewer would make.
    QObject::connect(&player, &MpvPlayer::fileLoaded, &player, [&player, &fail] {
        QTimer::singleShot(1000, &player, [&player, &fail] {
            player.pause();
            if (!player.isPaused()) {
                fail("the engine did not pause");
                return;
            }
            std::puts("paused");
            std::fflush(stdout);
        });
    });
    QTimer::singleShot(0, &player, [&player, &args, &fail] {
        player.play(args.at(5));
        if (!player.isInitialized()) {
            fail("the engine did not start");
        }
    });
    QTimer::singleShot(30000, &player, [&player, &fail] {
        if (!player.isPaused()) {
            fail("the file did not load within 30 s");
        }
    });
    return QApplication::exec();
}
