// The program block: the application, its five windows in their fixed order,
// and the message loop.
#include "appwindows.h"
#include "commandline.h"
#ifdef QUORVIN_HAVE_DESKTOP_SERVICES
#include "desktop/desktopservices.h"
#endif
#include "instance/instancechannel.h"
#include "instance/instancerequests.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "renderchoice.h"
#include "terminationrequests.h"
#include "uilanguage.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <mpvplayer/libmpv.h>
#include <mpvplayer/localname.h>
#include <mpvplayer/mpvplayer.h>

#ifdef Q_OS_UNIX
#include <climits>
#include <unistd.h>
#endif

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The whole command line with Qt's own options taken out. After QApplication
// has read the part before "--", the rest is appended as it stood.
QStringList programArguments(const QStringList &afterQt, const QStringList &tail)
{
    // Where QCoreApplication reads the system's own command line (Windows),
    // the part after "--" is in it already.
    if (afterQt.contains(QStringLiteral("--"))) {
        return afterQt;
    }
    return afterQt + tail;
}

// The working directory by its bytes, which need not be UTF-8.
QString workingDirectory()
{
#ifdef Q_OS_UNIX
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer)) {
        return localname::fromBytes(buffer);
    }
#endif
    return QDir::currentPath();
}

// What this start asks of a player that runs already: its files, to play or
// to queue, or, without files, only to be shown.
instancemessage::Message requestForRunningPlayer(const CommandLineRequest &request)
{
    using instancemessage::Request;
    instancemessage::Message message;
    message.folder = workingDirectory();
    if (request.files.isEmpty()) {
        message.request = Request::Raise;
    } else if (request.enqueue) {
        message.request = Request::Enqueue;
        message.names = request.files;
    } else {
        message.request = Request::Play;
        message.names = {request.file};
    }
    return message;
}

} // namespace

int main(int argc, char *argv[])
{
    int qtArgc = argumentsForQt(argc, argv);
    // Read as bytes, not as Qt decodes them: Qt turns the bytes of a file
    // name that are not UTF-8 into U+FFFD, and that file could not be opened.
    QStringList tail;
    for (int i = qtArgc; i < argc; ++i) {
        tail << localname::fromBytes(argv[i]);
    }
    QApplication app(qtArgc, argv);
    installTranslations(app);
#ifdef Q_OS_WIN
    const QStringList afterQt = QCoreApplication::arguments();
#else
    // QApplication has taken its own options out of argv's first qtArgc.
    QStringList afterQt;
    for (int i = 0; i < qtArgc; ++i) {
        afterQt << localname::fromBytes(argv[i]);
    }
#endif
    const CommandLineRequest request = parseCommandLine(programArguments(afterQt, tail));
    switch (request.action) {
    case CommandLineRequest::Action::ShowHelp:
    case CommandLineRequest::Action::ShowVersion:
        print(stdout, request.text);
        return 0;
    case CommandLineRequest::Action::Refuse:
        print(stderr, QStringLiteral("quorvin: %1\n").arg(request.text));
        return 2;
    case CommandLineRequest::Action::Play:
        break;
    }
    const std::optional<RenderMode> renderMode =
        chooseRenderMode(QGuiApplication::platformName(), request.renderer);
    if (!renderMode) {
        print(stderr,
              QStringLiteral("quorvin: %1\n")
                  .arg(QCoreApplication::translate(
                           "CommandLine", "unknown renderer \"%1\"; choose embed, opengl or sdl")
                           .arg(request.renderer)));
        return 2;
    }
    const QString refusal = refusedRenderer(QGuiApplication::platformName(), request.renderer);
    if (!refusal.isEmpty()) {
        print(stderr, QStringLiteral("quorvin: %1\n").arg(refusal));
    }
    QApplication::setApplicationName(QStringLiteral("quorvin"));
    // The launcher's id: Wayland desktops match the window to it by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvin.Player"));

    InstanceChannel channel;
    if (!request.newWindow) {
        switch (channel.handOverOrListen(requestForRunningPlayer(request))) {
        case InstanceChannel::Outcome::HandedOver:
            return 0;
        case InstanceChannel::Outcome::NoAnswer:
            print(stderr, QStringLiteral("quorvin: %1\n")
                              .arg(QCoreApplication::translate(
                                  "CommandLine", "the running player does not answer; "
                                                 "--new-window starts another")));
            return 1;
        case InstanceChannel::Outcome::TooLong:
            print(stderr, QStringLiteral("quorvin: %1\n")
                              .arg(QCoreApplication::translate(
                                       "CommandLine",
                                       "more names than a player takes at once (%1, or 1 MiB)")
                                       .arg(instancemessage::MaxNames)));
            return 2;
        case InstanceChannel::Outcome::Listening:
        case InstanceChannel::Outcome::Alone:
            break;
        }
    }
    // No display name: the platform would append it to every window caption.
    QApplication::setWindowIcon(QIcon(pictures::appIcon(64)));
    // The engine library and its dependencies take longer to map than the
    // windows take to build: let the two overlap. Not sooner: the mapping
    // holds the dynamic loader's locks, and QApplication's plugins and even
    // the first antialiased painting waited on them for the whole mapping.
    preloadLibMpv(configuredLibMpvPath());

    AppWindows windows = createAppWindows();
    MainWindow *mainWindow = windows.mainWindow.get();
    mainWindow->player()->setRendererMode(*renderMode);
    if (request.enqueue) {
        // Queued first, the first file among them, so that the playlist keeps
        // the command line's order when the first starts.
        for (const QString &file : request.files) {
            mainWindow->controller()->enqueue(file);
        }
    }
    mainWindow->setStartFile(request.file);
    followInstanceRequests(channel, *mainWindow);

    // A logout or kill closes the window as its close button does: settings
    // saved, then the engine stopped when the windows go. Only a failed save
    // is not told in a box, which nobody may be there to answer. Quitting as
    // well covers a window not shown yet, which the close alone would not end
    // the loop for.
    TerminationRequests terminationRequests;
    QObject::connect(&terminationRequests, &TerminationRequests::requested, mainWindow,
                     [mainWindow] {
                         mainWindow->closeUnattended();
                         QCoreApplication::quit();
                     });

    // The main window's close ends the program by itself, not only when Qt
    // counts it as the last window: with the OpenGL renderer Qt now and then
    // did not, and the program stayed idle with no window left to close.
    QObject::connect(mainWindow, &MainWindow::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);

#ifdef QUORVIN_HAVE_DESKTOP_SERVICES
    // After the windows, so it goes before them.
    DesktopServices desktopServices(mainWindow);
#endif

    mainWindow->show();
    if (!refusal.isEmpty()) {
        mainWindow->showNotice(refusal);
    }
    const int result = QApplication::exec();
    return result;
}
