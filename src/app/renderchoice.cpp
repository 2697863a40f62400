#include "renderchoice.h"

std::optional<TMPVPlayerRenderMode> chooseRenderMode(const QString &platformName,
                                                     const QString &option)
{
    if (option.isEmpty()) {
        // "wayland", "wayland-egl" and the like.
        return platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive) ? rmOpenGL
                                                                                      : rmEmbedding;
    }
    if (option.compare(QLatin1String("embed"), Qt::CaseInsensitive) == 0) {
        return rmEmbedding;
    }
    if (option.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        return rmOpenGL;
    }
    if (option.compare(QLatin1String("sdl"), Qt::CaseInsensitive) == 0) {
        return rmSDL2;
    }
    return std::nullopt;
}
