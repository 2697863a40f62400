/*
 * Fills one process-wide table of SDL2 function pointers at run time and counts its users: the
 * first acquire loads and resolves, the release that brings the count to zero empties the table.
 */
#include "sdlbinding.h"

#include "libmpv_names.h"

#include <QLibrary>
#include <memory>

SdlApi sdl;

namespace mpvplayer {

namespace {

std::unique_ptr<QLibrary> library;
int users = 0;

void unloadSdl()
{
    if (library) {
        library->unload();
        library.reset();
    }
    sdl = SdlApi{};
}

bool resolveAll()
{
    bool complete = true;
// A missing name leaves its slot null and fails the whole, though the remaining names are still
// resolved.
#define QUORVIN_SDL_RESOLVE(name)                                                                  \
    sdl.name = reinterpret_cast<decltype(&::name)>(library->resolve(#name));                       \
    complete = complete && sdl.name != nullptr;
    QUORVIN_SDL_ENTRY_POINTS(QUORVIN_SDL_RESOLVE)
#undef QUORVIN_SDL_RESOLVE
    return complete;
}

} // namespace

QString configuredSdlPath()
{
    const QString chosen = qEnvironmentVariable("QUORVIN_SDL2");
    return chosen.isEmpty() ? QString::fromLatin1(DefaultSDL2FileName) : chosen;
}

bool acquireSdl(const QString &path)
{
    // While the library is held, `path` is ignored: later users share the file the first one
    // loaded.
    if (!library) {
        library = std::make_unique<QLibrary>(path.isEmpty() ? configuredSdlPath() : path);
        // SDL's video back end leaves per-process state (X connections,
        // driver threads) that must outlive SDL_Quit's return.
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            library.reset();
            return false;
        }
        // Also clears the slots that did resolve, so no half-filled table remains.
        if (!resolveAll()) {
            unloadSdl();
            return false;
        }
    }
    ++users;
    return true;
}

void releaseSdl()
{
    // A surplus release is ignored, so the count never goes negative.
    if (users > 0 && --users == 0) {
        unloadSdl();
    }
}

} // namespace mpvplayer
