/*
 * Picks the file the settings are read from and the file they are written to, by trying folders
 * out and looking at which files exist. settingsPlace() gathers the program's folder and the
 * environment, and hands chooseSettingsPlace() the two candidate folders with a yes or no for the
 * first. The answer is worked out on the first call and kept, so a config.ini that appears later
 * in the run does not change it. The application object must exist before that call, since the
 * program's folder is asked of it.
 */
#include "settings/settingsplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString FileName = QStringLiteral("config.ini");

// A dangling link counts as a file: one the user put there is theirs, and
// the old settings are not carried over it.
bool namesSomething(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool canKeepSettingsIn(const QString &folder)
{
    // The temporary file a safe save writes first is made in the same way.
    QTemporaryFile probe(folder + QStringLiteral("/.config.ini.probe-XXXXXX"));
    // The probe file is removed when the object goes out of scope, on either return.
    if (probe.open()) {
        return true;
    }
    // Opened for writing, not written: the system itself answers, with the
    // rights the program writes with.
    const QString path = folder + u'/' + FileName;
    QFile file(path);
    // ReadWrite does not truncate, as WriteOnly alone would, and ExistingOnly fails rather than
    // make the file.
    return QFileInfo(path).isFile() &&
           file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered);
}

bool isSystemProgramFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
#ifdef Q_OS_WIN
    for (const char *variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString base =
            QDir::cleanPath(QDir::fromNativeSeparators(qEnvironmentVariable(variable)));
        // An unset variable leaves base empty, and the prefix "/" would then match a network path
        // such as //server/share. The added slash keeps "C:/Program Files Extra" from matching
        // "C:/Program Files".
        if (!base.isEmpty() && base != u'.' &&
            (clean.compare(base, Qt::CaseInsensitive) == 0 ||
             clean.startsWith(base + u'/', Qt::CaseInsensitive))) {
            return true;
        }
    }
    return false;
#else
    static const QStringList systemFolders = {QStringLiteral("/usr/bin"),
                                              QStringLiteral("/usr/local/bin"),
                                              QStringLiteral("/bin"),
                                              QStringLiteral("/usr/games"),
                                              QStringLiteral("/usr/local/games"),
                                              QStringLiteral("/usr/sbin"),
                                              QStringLiteral("/sbin")};
    return systemFolders.contains(clean);
#endif
}

QString userSettingsFolder(const QString &xdgConfigHome, const QString &home)
{
    const QString base = !xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome)
                             ? xdgConfigHome
                             : home + QStringLiteral("/.config");
    return base + QStringLiteral("/quorvin");
}

SettingsPlace chooseSettingsPlace(const QString &programFolder, bool programFolderKeepsSettings,
                                  const QString &userFolder)
{
    const QString beside = programFolder + u'/' + FileName;
    if (programFolderKeepsSettings) {
        return {beside, beside};
    }
    const QString own = userFolder + u'/' + FileName;
    // The user's own file wins once it exists: the first save makes it, and the next run gets
    // {own, own} even if the old file is still beside the program.
    if (!namesSomething(own) && namesSomething(beside)) {
        return {beside, own};
    }
    return {own, own};
}

const SettingsPlace &settingsPlace()
{
    static const SettingsPlace place = [] {
        const QString programFolder = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
        QString appData = qEnvironmentVariable("APPDATA");
        if (appData.isEmpty()) {
            appData = QDir::homePath() + QStringLiteral("/AppData/Roaming");
        }
        const QString userFolder = QDir::fromNativeSeparators(appData) + QStringLiteral("/Quorvin");
#else
        const QString userFolder =
            userSettingsFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
#endif
        // The order matters: a system folder is ruled out first, so no probe file is ever made in
        // one.
        return chooseSettingsPlace(
            programFolder,
            !isSystemProgramFolder(programFolder) && canKeepSettingsIn(programFolder), userFolder);
    }();
    return place;
}

QString configFilePath()
{
    return settingsPlace().writePath;
}
