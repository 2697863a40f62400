// A bare player panel that plays a file in one of the render modes, for
// measuring what each way of drawing costs without the window around it.
//
//   render_player MODE X Y W H FILE        (MODE: embed, opengl or sdl)
//
// Runs until it is killed.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <mpvplayer/mpvplayer.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 7) {
        std::fputs("usage: render_player embed|opengl|sdl X Y W H FILE\n", stderr);
        return 2;
    }
    MpvPlayer player;
    player.setRendererMode(args.at(1) == QLatin1String("opengl") ? RenderMode::OpenGL
                           : args.at(1) == QLatin1String("sdl")  ? RenderMode::SDL
                                                                 : RenderMode::Embedding);
    player.setWindowTitle(QStringLiteral("render_player"));
    player.setGeometry(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(),
                       args.at(5).toInt());
    player.show();
    QTimer::singleShot(0, &player, [&player, &args] {
        player.play(args.at(6));
        if (!player.isInitialized()) {
            std::fputs("the engine did not start\n", stderr);
            QApplication::exit(1);
        }
    });
    return QApplication::exec();
}
