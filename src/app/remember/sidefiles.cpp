/*
 * Resolves a bare file name against the folders of the two settings paths, then reads, replaces or
 * deletes the file there. Immediate writes and removals first drain the background writer's queue,
 * so the last call made decides what is on disk. Queued writes come back through writeNow, on the
 * writer's thread.
 */
#include "remember/sidefiles.h"

#include "playlist/playlistfile.h"
#include "regularfile.h"
#include "remember/sidefilewriter.h"
#include "settings/settingsplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sidefiles {

QString writePath(const SettingsPlace &place, const QString &name)
{
    return QFileInfo(place.writePath).absolutePath() + u'/' + name;
}

QString readPath(const SettingsPlace &place, const QString &name)
{
    const QString written = writePath(place, name);
    // With equal paths the disk is not asked. Otherwise a copy in the write folder wins, since it
    // is the newer one.
    if (place.readPath == place.writePath || QFileInfo::exists(written)) {
        return written;
    }
    return QFileInfo(place.readPath).absolutePath() + u'/' + name;
}

QByteArray read(const SettingsPlace &place, const QString &name, qint64 maxBytes)
{
    const QString path = readPath(place, name);
    QFile file;
    QString why;
    // The size is checked before reading, so an oversized file gives nothing rather than a cut-off
    // beginning.
    if (!QFileInfo::exists(path) || !regularfile::open(file, path, &why) ||
        file.size() > maxBytes) {
        return QByteArray();
    }
    return file.read(maxBytes);
}

QString write(const SettingsPlace &place, const QString &name, const QByteArray &bytes)
{
    // A write still queued for the same file would land after this one.
    finishWrites();
    return writeNow(writePath(place, name), bytes);
}

void writeLater(const SettingsPlace &place, const QString &name, const QByteArray &bytes,
                const char *failureLead)
{
    SideFileWriter::instance().post(writePath(place, name), bytes, failureLead);
}

void finishWrites()
{
    SideFileWriter::instance().finish();
}

// Runs on the caller's thread and on the writer's. It must not call finishWrites: on the writer's
// thread that would wait for the very write in progress.
QString writeNow(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // As the settings' own folder is made: the user's alone.
        if (!QDir().mkpath(folder) ||
            !QFile::setPermissions(folder,
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            return QStringLiteral("%1: the folder cannot be made")
                .arg(QDir::toNativeSeparators(folder));
        }
    }
    QString error;
    return playlistfile::writeBytes(path, bytes, &error) ? QString() : error;
}

QString remove(const SettingsPlace &place, const QString &name)
{
    // A queued write made after the removal would bring the file back.
    finishWrites();
    QFile file(writePath(place, name));
    // A file that was never there counts as removed.
    if (!file.exists() || file.remove()) {
        return QString();
    }
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()),
                                        file.errorString());
}

} // namespace sidefiles
