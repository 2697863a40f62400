// The program block: the application, its five windows in their fixed order,
// and the message loop.
#include "dialogs/aboutdialog.h"
#include "dialogs/configdialog.h"
#include "dialogs/detailsdialog.h"
#include "dialogs/urldialog.h"
#include "forms.h"
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "terminationrequests.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <memory>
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

    // Each reference is set before the next window is made, because the
    // configuration dialog's creation reads the settings into the main window.
    auto form1 = std::make_unique<TForm1>();
    Form1 = form1.get();
    auto configDlg = std::make_unique<TConfigDlg>();
    ConfigDlg = configDlg.get();
    ConfigDlg->FormCreate();
    auto infoDlg = std::make_unique<TInfoDlg>();
    InfoDlg = infoDlg.get();
    auto webDlg = std::make_unique<TWebDlg>();
    WebDlg = webDlg.get();
    auto aboutDlg = std::make_unique<TAboutDlg>();
    AboutDlg = aboutDlg.get();

    // A logout or kill closes the window as its close button does: settings
    // saved, then the engine stopped below. Quitting as well covers a window
    // not shown yet, which the close alone would not end the loop for.
    TerminationRequests terminationRequests;
    QObject::connect(&terminationRequests, &TerminationRequests::Requested, Form1, [] {
        Form1->close();
        QCoreApplication::quit();
    });

    Form1->show();
    const int result = QApplication::exec();

    // The main window goes first: its player stops the engine while the
    // dialogs it may still read exist.
    form1.reset();
    Form1 = nullptr;
    return result;
}
