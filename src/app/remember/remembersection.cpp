/*
 * Carries three remembered values between config.ini and the program. read() also notes which keys
 * stood in the file and write() goes by these notes, so read() has to come first for a key at its
 * default to be written again.
 */
#include "remember/remembersection.h"

#include "settings/inifile.h"

#include <algorithm>

namespace {

const QString Options = QStringLiteral("Options");
const QString RememberPosition = QStringLiteral("RememberPosition");
const QString Session = QStringLiteral("Session");
const QString PlaylistShown = QStringLiteral("PlaylistShown");
const QString CurrentEntry = QStringLiteral("CurrentEntry");

// A hand-edited value other than 0 or 1 is the default.
bool readFlag(const IniFile &file, const QString &section, const QString &key, bool fallback)
{
    const int value = file.readInteger(section, key, -1);
    return value == 0 || value == 1 ? value == 1 : fallback;
}

bool holds(const IniFile &file, const QString &section, const QString &key)
{
    // The line break stands for a missing key: a value read from a single line cannot hold one.
    return !file.readString(section, key, QStringLiteral("\n")).contains(u'\n');
}

} // namespace

void RememberSection::read(const IniFile &file)
{
    const RememberSection defaults;
    rememberPosition = readFlag(file, Options, RememberPosition, defaults.rememberPosition);
    playlistShown = readFlag(file, Session, PlaylistShown, defaults.playlistShown);
    // Anything below -1 means no entry as well: -7 becomes -1.
    currentEntry = std::max(-1, file.readInteger(Session, CurrentEntry, defaults.currentEntry));
    m_optionRead = holds(file, Options, RememberPosition);
    m_sessionRead = holds(file, Session, PlaylistShown) || holds(file, Session, CurrentEntry);
}

void RememberSection::write(IniFile &file) const
{
    const RememberSection defaults;
    if (m_optionRead || rememberPosition != defaults.rememberPosition) {
        file.writeInteger(Options, RememberPosition, rememberPosition ? 1 : 0);
    }
    // The two session keys go together: when only the playlist is shown, CurrentEntry is written
    // too, as -1.
    if (m_sessionRead || playlistShown != defaults.playlistShown ||
        currentEntry != defaults.currentEntry) {
        file.writeInteger(Session, PlaylistShown, playlistShown ? 1 : 0);
        file.writeInteger(Session, CurrentEntry, currentEntry);
    }
}
