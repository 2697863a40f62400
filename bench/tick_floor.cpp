// The position display alone: a window with the program's time label and
// progress bar, moved by a 140 ms timer as if a clip of DURATION seconds were
// playing, with no engine behind it. What it costs is the least any window
// that shows the position at that tick can cost, whatever the engine does.
//
//   tick_floor DURATION BAR-WIDTH X Y
//
// Runs until it is killed.
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 5) {
        std::fputs("usage: tick_floor DURATION BAR-WIDTH X Y\n", stderr);
        return 2;
    }
    const qint64 durationMs = args.at(1).toLongLong() * 1000;
    const int barWidth = args.at(2).toInt();
    if (durationMs <= 0 || barWidth <= 0) {
        std::fputs("tick_floor: DURATION and BAR-WIDTH must be positive\n", stderr);
        return 2;
    }

    // Built as the program's control panel builds its label, bar and fill.
    QWidget window;
    window.setGeometry(args.at(3).toInt(), args.at(4).toInt(), barWidth + 120, 36);
    auto *label = new QLabel(QStringLiteral("00:00:00"), &window);
    label->setGeometry(8, 8, 54, 20);
    auto *bar = new QFrame(&window);
    bar->setGeometry(64, 8, barWidth, 20);
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    auto *fill = new QWidget(bar);
    const QRect inner = bar->contentsRect();
    fill->setGeometry(inner.x(), inner.y(), 0, inner.height());
    fill->setAutoFillBackground(true);
    fill->setAttribute(Qt::WA_StaticContents);
    QPalette shadow = fill->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    fill->setPalette(shadow);
    window.show();

    QElapsedTimer clock;
    clock.start();
    qint64 shownSecond = -1;
    QTimer tick;
    tick.setInterval(140);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 position = clock.elapsed() % durationMs;
        fill->resize(static_cast<int>(inner.width() * position / durationMs), inner.height());
        if (position / 1000 != shownSecond) {
            shownSecond = position / 1000;
            label->setText(QStringLiteral("%1:%2:%3")
                               .arg(shownSecond / 3600, 2, 10, QLatin1Char('0'))
                               .arg(shownSecond / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(shownSecond % 60, 2, 10, QLatin1Char('0')));
        }
    });
    tick.start();
    return QApplication::exec();
}
