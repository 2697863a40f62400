#pragma once

#include "playlist/playlist.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// The files and URLs played last, newest first, for File › Recent. A name
// played again moves to the front rather than showing twice; names are
// compared as the playlist compares them (see NameCase).
class RecentFiles {
public:
    static constexpr qsizetype MaxNames = 10;
    static constexpr QLatin1StringView FileName{"recent.qpl"};

    explicit RecentFiles(NameCase nameCase = platformNameCase()) : m_nameCase(nameCase) {}

    // Puts name first; the oldest beyond MaxNames goes.
    void add(const QString &name);
    void clear() { m_names.clear(); }
    const QStringList &names() const { return m_names; }

    // The program's own playlist format (see playlistfile), newest first.
    // Names holding a line break or bytes that are not UTF-8 are left out:
    // they would read back as other names.
    QByteArray serialize() const;
    // What serialize wrote; anything else is an empty list. Repeats after
    // the first and names beyond MaxNames are dropped.
    static RecentFiles parse(const QByteArray &bytes, NameCase nameCase = platformNameCase());

private:
    NameCase m_nameCase;
    QStringList m_names;
};
