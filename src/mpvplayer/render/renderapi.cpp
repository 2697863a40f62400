#include "renderapi.h"

#include "libmpv_binding.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

MpvRenderApi libmpvRender;

namespace mpvplayer {

namespace {

// The system's loader rather than QLibrary: QLibrary objects naming the same
// file share one load between them, so the first of the two bindings to
// unload would take the library from under the other one. The system counts
// this handle as a reference of its own.
#ifdef _WIN32
using LibraryHandle = HMODULE;
#else
using LibraryHandle = void *;
#endif

LibraryHandle library = nullptr;
int users = 0;

LibraryHandle openLibrary(const QString &path)
{
#ifdef _WIN32
    return LoadLibraryW(reinterpret_cast<const wchar_t *>(path.utf16()));
#else
    // As the client binding: the engine's threads and the drivers it pulls in
    // do not survive being unmapped, so the file stays mapped.
    return dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
#endif
}

void *lookUp(const char *name)
{
#ifdef _WIN32
    return reinterpret_cast<void *>(GetProcAddress(library, name));
#else
    return dlsym(library, name);
#endif
}

void unloadRenderApi()
{
    if (library) {
#ifdef _WIN32
        const bool released = FreeLibrary(library) != 0;
#else
        const bool released = dlclose(library) == 0;
#endif
        if (released) {
            library = nullptr;
        }
    }
    libmpvRender = MpvRenderApi{};
}

} // namespace

bool isRenderApiLoaded()
{
    bool complete = library != nullptr;
#define QUORVIN_MPV_RENDER_CHECK(name) complete = complete && libmpvRender.name != nullptr;
    QUORVIN_MPV_RENDER_ENTRY_POINTS(QUORVIN_MPV_RENDER_CHECK)
#undef QUORVIN_MPV_RENDER_CHECK
    return complete;
}

bool acquireRenderApi(const QString &path)
{
    if (!isRenderApiLoaded()) {
        if (!library) {
            library = openLibrary(path.isEmpty() ? defaultLibMpvPath() : path);
        }
        if (!library) {
            return false;
        }
#define QUORVIN_MPV_RENDER_RESOLVE(name)                                                           \
    libmpvRender.name = reinterpret_cast<decltype(&::name)>(lookUp(#name));
        QUORVIN_MPV_RENDER_ENTRY_POINTS(QUORVIN_MPV_RENDER_RESOLVE)
#undef QUORVIN_MPV_RENDER_RESOLVE
        if (!isRenderApiLoaded()) {
            unloadRenderApi();
            return false;
        }
    }
    ++users;
    return true;
}

void releaseRenderApi()
{
    if (users > 0 && --users == 0) {
        unloadRenderApi();
    }
}

} // namespace mpvplayer
