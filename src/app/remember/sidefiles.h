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
// missing. Empty when written, else what went wrong (file and reason).
QString write(const SettingsPlace &place, const QString &name, const QByteArray &bytes);

// Takes the file away (where it is written); empty when gone, else why not.
QString remove(const SettingsPlace &place, const QString &name);

} // namespace sidefiles
