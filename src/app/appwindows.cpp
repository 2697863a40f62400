/*
 * Builds the settings, the main window and the dialogs and wires them together, under one owning
 * struct. The settings are loaded first, because the main window and the configuration dialog are
 * both fed from them. The windows get plain pointers to each other while the struct keeps
 * ownership; moving it moves only the unique_ptrs, so those pointers and the connections stay
 * valid.
 */
#include "appwindows.h"

#include "renderchoice.h"
#include "settings/videooutputmemory.h"

AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows &&) noexcept = default;

AppWindows::~AppWindows()
{
    // Members are destroyed in reverse order of declaration, which alone would delete the dialogs
    // before the main window. In a moved-from object the pointer is null and this does nothing.
    mainWindow.reset();
}

AppWindows createAppWindows(std::unique_ptr<ConfigDialog> configDialog)
{
    AppWindows windows;
    windows.settings = std::make_unique<Settings>(settingsPlace());
    Settings *settings = windows.settings.get();
    settings->load();
    windows.mainWindow = std::make_unique<MainWindow>();
    windows.configDialog =
        configDialog ? std::move(configDialog) : std::make_unique<ConfigDialog>();
    MainWindow *mainWindow = windows.mainWindow.get();
    ConfigDialog *dialog = windows.configDialog.get();
    mainWindow->setSettings(settings);
    mainWindow->setConfigDialog(dialog);
    dialog->edit(settings->values());
    // The choices reach the settings before the style is pushed from them.
    QObject::connect(dialog, &ConfigDialog::choicesEdited, mainWindow,
                     [settings](const ConfigChoices &choices) { settings->setChoices(choices); });
    QObject::connect(dialog, &ConfigDialog::subtitleStyleChanged, mainWindow,
                     &MainWindow::applySubtitleStyle);
    mainWindow->loadConfig();
    // Before the first file starts the engine.
    followVideoOutputs(*mainWindow->player(), settings->section<VideoOutputMemory>(),
                       probeDisplayOpenGl());
    windows.detailsDialog = std::make_unique<DetailsDialog>();
    windows.urlDialog = std::make_unique<UrlDialog>();
    windows.aboutDialog = std::make_unique<AboutDialog>();
    mainWindow->setDialogs(windows.detailsDialog.get(), windows.urlDialog.get(),
                           windows.aboutDialog.get());
    return windows;
}
