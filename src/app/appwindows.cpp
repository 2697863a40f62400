#include "appwindows.h"

AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows &&) noexcept = default;

AppWindows::~AppWindows()
{
    mainWindow.reset();
}

AppWindows createAppWindows(std::unique_ptr<ConfigDialog> configDialog)
{
    AppWindows windows;
    windows.mainWindow = std::make_unique<MainWindow>();
    windows.configDialog =
        configDialog ? std::move(configDialog) : std::make_unique<ConfigDialog>();
    MainWindow *mainWindow = windows.mainWindow.get();
    mainWindow->setConfigDialog(windows.configDialog.get());
    QObject::connect(windows.configDialog.get(), &ConfigDialog::subtitleStyleChanged, mainWindow,
                     &MainWindow::applySubtitleStyle);
    // The settings are read once the dialog that holds three of them exists.
    mainWindow->loadConfig();
    windows.detailsDialog = std::make_unique<DetailsDialog>();
    windows.urlDialog = std::make_unique<UrlDialog>();
    windows.aboutDialog = std::make_unique<AboutDialog>();
    mainWindow->setDialogs(windows.detailsDialog.get(), windows.urlDialog.get(),
                           windows.aboutDialog.get());
    return windows;
}
