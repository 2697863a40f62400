#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

namespace videotools {

// Where the configuration puts screenshots; the values are the items of the
// "Screenshot location" choice.
enum class ScreenshotLocation : int { BesideFile = 0, AskUser = 1, Directory = 2 };

// Everything the rule reads at the moment of a shot.
struct ScreenshotRequest {
    QDateTime now;             // local time of the shot
    int mode = 0;              // a ScreenshotLocation; any other value: the working folder
    QString directory;         // the configured folder, as typed ("#" means ask)
    QString currentFile;       // what plays: a path, a URL, or empty
    QString picturesDirectory; // where mode 0 puts shots while a stream plays
};

struct ScreenshotTarget {
    enum class Action { Save, AskUser, Refuse };
    Action action = Action::Refuse;
    // Save: the file to write. AskUser: the name to offer in the save dialog.
    QString path;
    // Refuse: why, in words for the user.
    QString reason;
};

using PathExists = std::function<bool(const QString &path)>;

// "QVP_yyyy-mm-dd hh-nn-ss.png" with 24-hour time, whatever the user's locale.
QString screenshotFileName(const QDateTime &now);

// Decides where a shot goes. A taken name gets " (2)", " (3)", ... before
// ".png"; a folder typed without a trailing separator gets one; a missing
// folder or nothing playing refuses the shot. `exists` answers for files and
// folders alike.
ScreenshotTarget screenshotTarget(const ScreenshotRequest &request, const PathExists &exists);

// The rule with the clock, the file system and the user's pictures folder,
// which is made when a stream's shot needs it. `writing` names the shots the
// engine has been asked for and not yet written: their names are taken too.
ScreenshotTarget screenshotTargetNow(int mode, const QString &directory, const QString &currentFile,
                                     const QSet<QString> &writing = {});

// The text to show over the video once the engine answered for `path`.
QString screenshotResultText(const QString &path, int32_t engineCode, bool hasVideo);

} // namespace videotools
