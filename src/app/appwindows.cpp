#include "appwindows.h"

AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows &&) noexcept = default;

AppWindows::~AppWindows()
{
    mainWindow.reset();
}

AppWindows createAppWindows(std::unique_ptr<TConfigDlg> configDialog)
{
    AppWindows windows;
    windows.mainWindow = std::make_unique<TForm1>();
    windows.configDialog = configDialog ? std::move(configDialog) : std::make_unique<TConfigDlg>();
    TForm1 *mainWindow = windows.mainWindow.get();
    mainWindow->setConfigDialog(windows.configDialog.get());
    QObject::connect(windows.configDialog.get(), &TConfigDlg::subtitleStyleChanged, mainWindow,
                     &TForm1::ApplySubtitleStyle);
    // The settings are read once the dialog that holds three of them exists.
    mainWindow->LoadConfig();
    windows.detailsDialog = std::make_unique<TInfoDlg>();
    windows.urlDialog = std::make_unique<TWebDlg>();
    windows.aboutDialog = std::make_unique<TAboutDlg>();
    mainWindow->setDialogs(windows.detailsDialog.get(), windows.urlDialog.get(),
                           windows.aboutDialog.get());
    return windows;
}
