#pragma once

#include <QString>

// The lines of the about box that name what this build is made of.
struct AboutTexts {
    QString program; // name and version
    QString engine;  // the engine's own version text
    QString toolkit; // the Qt version in use
    QString licence;

    bool operator==(const AboutTexts &) const = default;
};

// The program's version as the build was configured.
QString programVersion();

// engineVersion is the engine's own version text (MpvPlayer::engineVersion);
// it is empty while no engine has started (the engine starts with the first
// file).
AboutTexts aboutTexts(const QString &engineVersion);
