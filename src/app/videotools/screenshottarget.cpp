/*
 * Chooses the file a screenshot is written to and words the result for the user.
 * screenshotTargetNow gathers the clock, the pictures folder and an existence test;
 * screenshotTarget applies the rules and looks at the file system only through that test. The
 * answer is a path to save, a name to offer in a dialog, or a refusal. Once the engine has
 * answered, screenshotResultText turns its code into a message.
 */
#include "screenshottarget.h"

#include "mediasource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace videotools {

namespace {

const QLatin1StringView AskMarker("#");
const QLatin1StringView Extension(".png");

ScreenshotTarget refuse(const QString &reason)
{
    return {ScreenshotTarget::Action::Refuse, QString(), reason};
}

// The folder text the shot is joined to, ending with a separator, or empty for
// the working folder.
QString folderFor(const ScreenshotRequest &request)
{
    QString folder;
    switch (static_cast<ScreenshotLocation>(request.mode)) {
    case ScreenshotLocation::BesideFile: {
        const QString local = localFilePath(request.currentFile);
        // A stream has no folder of its own. An empty pictures directory leaves the folder empty
        // too, which means the working folder.
        folder = local.isEmpty() ? request.picturesDirectory : QFileInfo(local).absolutePath();
        break;
    }
    case ScreenshotLocation::Directory:
        folder = request.directory;
        break;
    default:
        break;
    }
    // Joined as typed, "D:/Shots" would put "ShotsQVP_..." into "D:/".
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

} // namespace

QString screenshotFileName(const QDateTime &now)
{
    // Hyphens stand between the parts of the time because Windows file names cannot hold a colon.
    return QStringLiteral("QVP_") +
           QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH-mm-ss")) + Extension;
}

ScreenshotTarget screenshotTarget(const ScreenshotRequest &request, const PathExists &exists)
{
    if (request.currentFile.isEmpty()) {
        return refuse(QCoreApplication::translate("ScreenshotTarget",
                                                  "Screenshot failed: no file is playing"));
    }
    const QString name = screenshotFileName(request.now);
    const auto mode = static_cast<ScreenshotLocation>(request.mode);
    // Asking comes before the folder checks, so the marker is not taken for a folder named "#".
    if (mode == ScreenshotLocation::AskUser ||
        (mode == ScreenshotLocation::Directory && request.directory == AskMarker)) {
        return {ScreenshotTarget::Action::AskUser, name, QString()};
    }
    const QString folder = folderFor(request);
    // An empty folder needs no check: the bare name is relative and resolves against the working
    // folder.
    if (!folder.isEmpty() && !exists(folder)) {
        return refuse(QCoreApplication::translate("ScreenshotTarget",
                                                  "Screenshot failed: folder %1 does not exist")
                          .arg(QDir::toNativeSeparators(folder)));
    }
    // Two shots within one second would otherwise share a name, and the
    // second would overwrite the first.
    const QString stem = folder + name.chopped(Extension.size());
    QString path = folder + name;
    // Counting starts at 2 because the unnumbered name is the first: with "x.png" and "x (2).png"
    // taken, the loop ends at "x (3).png".
    for (int copy = 2; exists(path); ++copy) {
        path = QStringLiteral("%1 (%2)%3").arg(stem).arg(copy).arg(Extension);
    }
    return {ScreenshotTarget::Action::Save, path, QString()};
}

ScreenshotTarget screenshotTargetNow(int mode, const QString &directory, const QString &currentFile,
                                     const QSet<QString> &writing)
{
    ScreenshotRequest request;
    request.now = QDateTime::currentDateTime();
    request.mode = mode;
    request.directory = directory;
    request.currentFile = currentFile;
    request.picturesDirectory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The result of mkpath is not needed: if the folder is still missing, screenshotTarget refuses
    // the shot.
    if (mode == static_cast<int>(ScreenshotLocation::BesideFile) && isStreamUrl(currentFile) &&
        !request.picturesDirectory.isEmpty()) {
        // A fresh account may have no pictures folder yet.
        QDir().mkpath(request.picturesDirectory);
    }
    return screenshotTarget(request, [&writing](const QString &path) {
        return writing.contains(path) || QFileInfo::exists(path);
    });
}

QString screenshotResultText(const QString &path, int32_t engineCode, bool hasVideo)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (engineCode == 0) {
        return QCoreApplication::translate("ScreenshotTarget", "Screenshot saved to %1").arg(shown);
    }
    // hasVideo counts only after a failure; code 0 has already returned.
    if (!hasVideo) {
        return QCoreApplication::translate("ScreenshotTarget", "Screenshot failed: no video");
    }
    return QCoreApplication::translate("ScreenshotTarget", "Screenshot failed: could not write %1")
        .arg(shown);
}

} // namespace videotools
