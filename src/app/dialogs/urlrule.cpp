#include "urlrule.h"

std::optional<QString> urlToPlay(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Unchanged: a local path may well begin or end with a space.
    return text;
}
