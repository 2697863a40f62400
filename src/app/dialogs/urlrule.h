#pragma once

#include <QString>
#include <optional>

// What the open-URL dialog hands to the main window's playFile: the text as
// typed, or nothing when it is empty or only white space (there is nothing to
// open, and the engine would stop what plays).
std::optional<QString> urlToPlay(const QString &text);
