#pragma once

#include "settings/settings.h"

// What config.ini keeps of the remembering: whether positions are kept
// (Options › Remember position) and how the last session left the playlist.
// A key is written once it differs from its default or stood in the file, so
// the settings of a user who never used these stay as they were.
class RememberSection : public SettingsSection {
public:
    bool rememberPosition = true; // "Options"/"RememberPosition", 0 or 1
    bool playlistShown = false;   // "Session"/"PlaylistShown", 0 or 1
    // The entry of the session's playlist that played last; -1 for none.
    int currentEntry = -1; // "Session"/"CurrentEntry"

    void read(const IniFile &file) override;
    void write(IniFile &file) const override;

private:
    bool m_optionRead = false;
    bool m_sessionRead = false;
};
