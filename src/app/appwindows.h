#pragma once

#include "dialogs/aboutdialog.h"
#include "dialogs/configdialog.h"
#include "dialogs/detailsdialog.h"
#include "dialogs/urldialog.h"
#include "mainwindow/mainwindow.h"

#include <QString>
#include <QStringList>
#include <memory>

// The program's five windows, alive from start-up to the end. The main window
// is destroyed first: its player stops the engine while the dialogs it may
// still read exist.
struct AppWindows {
    AppWindows();
    AppWindows(AppWindows &&) noexcept;
    AppWindows &operator=(AppWindows &&) = delete;
    ~AppWindows();

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<ConfigDialog> configDialog;
    std::unique_ptr<DetailsDialog> detailsDialog;
    std::unique_ptr<UrlDialog> urlDialog;
    std::unique_ptr<AboutDialog> aboutDialog;
};

// Makes the windows in the one order the program has: main window,
// configuration dialog (whose settings config.ini fills, through the main
// window), details, URL and about dialogs, and wires them to each other. A
// test may hand in a configuration dialog of its own making.
AppWindows createAppWindows(std::unique_ptr<ConfigDialog> configDialog = {});
