#pragma once

#include "dialogs/aboutdialog.h"
#include "dialogs/configdialog.h"
#include "dialogs/detailsdialog.h"
#include "dialogs/urldialog.h"
#include "mainwindow/mainwindow.h"
#include "settings/settings.h"

#include <QString>
#include <QStringList>
#include <memory>

// The program's settings and its five windows, alive from start-up to the
// end. The main window is destroyed first: its player stops the engine while
// the dialogs it may still read exist. The settings go last: the windows
// read them until they are gone.
struct AppWindows {
    AppWindows();
    AppWindows(AppWindows &&) noexcept;
    AppWindows &operator=(AppWindows &&) = delete;
    ~AppWindows();

    std::unique_ptr<Settings> settings;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<ConfigDialog> configDialog;
    std::unique_ptr<DetailsDialog> detailsDialog;
    std::unique_ptr<UrlDialog> urlDialog;
    std::unique_ptr<AboutDialog> aboutDialog;
};

// Reads the settings from config.ini (see settingsPlace()), then makes the
// windows in the one order the program has: main window, configuration dialog
// (editing a copy of the settings and handing its changes back), details, URL
// and about dialogs, and wires them to each other. A test may hand in a
// configuration dialog of its own making.
AppWindows createAppWindows(std::unique_ptr<ConfigDialog> configDialog = {});
