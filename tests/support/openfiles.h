#pragma once

// The files this process holds open inside a folder. A file being written
// without a name yet (O_TMPFILE, as QSaveFile makes on Linux) shows here too,
// though the folder's listing cannot see it.
#include <QDir>
#include <QFileInfo>
#include <QStringList>

inline QStringList openFilesUnder(const QString &folder)
{
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList open;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.startsWith(prefix)) {
            open.append(target);
        }
    }
    return open;
}
