#pragma once

#include <QString>

// Where config.ini is read from at start-up and written to at the close.
// The two differ once only: the first run after the program's folder stopped
// taking the file, when the settings left there move to the user's folder.
struct SettingsPlace {
    QString readPath;
    QString writePath;
    bool operator==(const SettingsPlace &) const = default;
};

// Whether config.ini can be kept in this folder: a file can be made there, or
// a config.ini is there already that may be written over in place. Tried with
// a real file, since rights lists, read-only mounts and an administrator's
// rights all decide it and no permission bits tell it alone.
bool canKeepSettingsIn(const QString &folder);

// Whether the folder is one where the system keeps installed programs
// (/usr/bin and the like; under "Program Files" on Windows). An installed
// program keeps no settings there even when it could, as it can when run by
// an administrator: they belong to the user, not to every user of the system.
bool isSystemProgramFolder(const QString &folder);

// The user's own folder for the program's settings, by the XDG base directory
// rule: "quorvin" in $XDG_CONFIG_HOME, or in HOME/.config when that variable
// is unset, empty or not an absolute path (the rule says to ignore a relative
// one).
QString userSettingsFolder(const QString &xdgConfigHome, const QString &home);

// config.ini stays beside the program while that folder can keep it, so a
// portable copy carries its settings along. Otherwise (an installed program)
// it lives in userFolder; a config.ini still beside the program is read from
// there until the user's folder holds one of its own.
SettingsPlace chooseSettingsPlace(const QString &programFolder, bool programFolderKeepsSettings,
                                  const QString &userFolder);

// This program's place, from its folder and its environment (%APPDATA%\Quorvin
// on Windows). Decided once per run: the probe writes into the program's folder.
const SettingsPlace &settingsPlace();

// Where this program writes config.ini.
QString configFilePath();
