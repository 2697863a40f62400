#pragma once

#include <QByteArray>
#include <QString>

struct SettingsPlace;

// Files the program keeps beside config.ini (the session's playlist, the
// recent files, the positions): in the folder config.ini is written to, read
// from the one it was read from until the new folder holds them.
namespace sidefiles {

QString writePath(const SettingsPlace &place, const QString &name);
QString readPath(const SettingsPlace &place, const QString &name);

// The file's bytes; empty when it is missing, unreadable or not a regular
// file of at most maxBytes (a quiet default: these files are the program's
// own, and losing them loses no work).
QByteArray read(const SettingsPlace &place, const QString &name, qint64 maxBytes);

// Replaces the file in one step, making its folder (the user's alone) when
// missing, after the writes queued for later are made. Empty when written,
// else what went wrong (file and reason).
QString write(const SettingsPlace &place, const QString &name, const QByteArray &bytes);

// The same on the writer's thread (SideFileWriter): answers at once, and a
// failure is printed as a warning after failureLead.
void writeLater(const SettingsPlace &place, const QString &name, const QByteArray &bytes,
                const char *failureLead);

// Returns once the writes queued for later are made.
void finishWrites();

// Replaces the file at path in one step, here and now.
QString writeNow(const QString &path, const QByteArray &bytes);

// Takes the file away (where it is written), after the writes queued for
// later are made; empty when gone, else why not.
QString remove(const SettingsPlace &place, const QString &name);

} // namespace sidefiles
