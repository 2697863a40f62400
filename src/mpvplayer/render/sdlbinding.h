#pragma once

#include <QString>
#include <SDL2/SDL.h>

// Run-time binding of the part of SDL2 the SDL renderer uses. SDL is never
// linked: a machine without it still plays in the other modes.

#define QUORVIN_SDL_ENTRY_POINTS(X)                                                                \
    X(SDL_SetHint)                                                                                 \
    X(SDL_Init)                                                                                    \
    X(SDL_Quit)                                                                                    \
    X(SDL_GetError)                                                                                \
    X(SDL_CreateWindowFrom)                                                                        \
    X(SDL_DestroyWindow)                                                                           \
    X(SDL_GetWindowSize)                                                                           \
    X(SDL_GetWindowPixelFormat)                                                                    \
    X(SDL_SetWindowSize)                                                                           \
    X(SDL_GetWindowSurface)                                                                        \
    X(SDL_UpdateWindowSurface)                                                                     \
    X(SDL_CreateRenderer)                                                                          \
    X(SDL_DestroyRenderer)                                                                         \
    X(SDL_CreateTexture)                                                                           \
    X(SDL_DestroyTexture)                                                                          \
    X(SDL_LockTexture)                                                                             \
    X(SDL_UnlockTexture)                                                                           \
    X(SDL_RenderCopy)                                                                              \
    X(SDL_RenderPresent)                                                                           \
    X(SDL_GetRendererInfo)                                                                         \
    X(SDL_GL_GetCurrentContext)                                                                    \
    X(SDL_GL_GetProcAddress)                                                                       \
    X(SDL_GL_MakeCurrent)

struct SdlApi {
#define QUORVIN_SDL_SLOT(name) decltype(&::name) name = nullptr;
    QUORVIN_SDL_ENTRY_POINTS(QUORVIN_SDL_SLOT)
#undef QUORVIN_SDL_SLOT
};

// Every slot is empty while SDL is not loaded.
extern SdlApi sdl;

namespace mpvplayer {

// Counts one more user of SDL, loading the library first when nobody holds
// it. An empty path selects the platform's default SDL2 file. Answers false,
// counting nobody, when the file or an entry point is missing.
bool acquireSdl(const QString &path = QString());

// Counts one user less; the last one releases the library and empties the slots.
void releaseSdl();

// The SDL2 file this process uses: the one named by QUORVIN_SDL2, or the default.
QString configuredSdlPath();

} // namespace mpvplayer
