// A bare player panel that plays a file in one of the render modes, for
// measuring what each way of drawing costs without the window around it.
//
//   render_player MODE X Y W H FILE        (MODE: embed, opengl or sdl)
//
// Runs until it is killed.
#include <mpvplayer/mpvplayer.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 7) {
        std::fputs("usage: render_player embed|opengl|sdl X Y W H FILE\n", stderr);
        return 2;
    }
    TMPVPlayer player;
    player.SetRendererMode(args.at(1) == QLatin1String("opengl") ? rmOpenGL
                           : args.at(1) == QLatin1String("sdl")  ? rmSDL2
                                                                 : rmEmbedding);
    player.setWindowTitle(QStringLiteral("render_player"));
    player.setGeometry(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(),
                       args.at(5).toInt());
    player.show();
    QTimer::singleShot(0, &player, [&player, &args] {
        player.Play(args.at(6));
        if (!player.Initialized()) {
            std::fputs("the engine did not start\n", stderr);
            QApplication::exit(1);
        }
    });
    return QApplication::exec();
}
