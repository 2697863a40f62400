#include "renderchoice.h"

std::optional<RenderMode> chooseRenderMode(const QString &platformName, const QString &option)
{
    if (option.isEmpty()) {
        // "wayland", "wayland-egl" and the like.
        return platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive)
                   ? RenderMode::OpenGL
                   : RenderMode::Embedding;
    }
    if (option.compare(QLatin1String("embed"), Qt::CaseInsensitive) == 0) {
        return RenderMode::Embedding;
    }
    if (option.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        return RenderMode::OpenGL;
    }
    if (option.compare(QLatin1String("sdl"), Qt::CaseInsensitive) == 0) {
        return RenderMode::SDL;
    }
    return std::nullopt;
}
