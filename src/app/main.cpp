// The program block: the application, its five windows in their fixed order,
// and the message loop.
#include "appwindows.h"
#include "mainwindow/mainwindow.h"
#include "terminationrequests.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <mpvplayer/libmpv.h>

int main(int argc, char *argv[])
{
    // The engine library and its dependencies take as long to map as the GUI
    // takes to start: let the two overlap.
    PreloadLibMPV(ConfiguredLibMPVPath());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvin"));
    // No display name: the platform would append it to every window caption.
    QApplication::setWindowIcon(QIcon(pictures::AppIcon(64)));

    AppWindows windows = createAppWindows();
    TForm1 *mainWindow = windows.mainWindow.get();
    mainWindow->setStartFile(startFileFromArguments(QCoreApplication::arguments()));

    // A logout or kill closes the window as its close button does: settings
    // saved, then the engine stopped when the windows go. Quitting as well
    // covers a window not shown yet, which the close alone would not end the
    // loop for.
    TerminationRequests terminationRequests;
    QObject::connect(&terminationRequests, &TerminationRequests::Requested, mainWindow,
                     [mainWindow] {
                         mainWindow->close();
                         QCoreApplication::quit();
                     });

    mainWindow->show();
    const int result = QApplication::exec();
    return result;
}
