#pragma once

#include "settings/settings.h"

#include <QString>

// Which of the engine's own outputs drew the video on the last run, and on
// what kind of OpenGL (see renderchoice.h): a start on the same kind offers
// that output first, and the engine need not try one that will not serve.
// Kept in config.ini's [VideoOutput] section.
class VideoOutputMemory : public SettingsSection {
public:
    void read(const IniFile &file) override;
    void write(IniFile &file) const override;

    // The engine's name for the output ("gpu", "x11"); empty when none drew yet.
    QString output;
    // The OpenGL kind it drew on ("software", "hardware"; empty for unknown).
    QString openGl;
};
