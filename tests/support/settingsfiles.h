#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

// Takes away config.ini and the files the program keeps beside it (where
// files were left, the recent files, the last session's playlist), so that
// no test starts with what an earlier one left.
inline void removeSettingsFiles(const QString &configPath)
{
    QFile::remove(configPath);
    const QString folder = QFileInfo(configPath).absolutePath() + QLatin1Char('/');
    for (const char *name : {"positions.txt", "recent.qpl", "session.qpl"}) {
        QFile::remove(folder + QLatin1String(name));
    }
}
