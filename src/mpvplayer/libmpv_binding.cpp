#include "libmpv_binding.h"

#include "libmpv_names.h"
#include "libmpv_platform.h"

#include <QLibrary>
#include <clocale>
#include <future>
#include <memory>
#include <string>
#include <vector>

MpvClientApi libmpv;

namespace {

// Not unloaded in its destructor: a handle replaced by a second load keeps the
// library mapped for whoever still runs code from it.
std::unique_ptr<QLibrary> library;
std::vector<std::unique_ptr<QLibrary>> replacedLibraries;
std::future<void> preload;
// Players holding the binding through acquireLibMpv.
int libraryUsers = 0;

std::unique_ptr<QLibrary> makeLibrary(const QString &path)
{
    auto lib = std::make_unique<QLibrary>(path.isEmpty() ? defaultLibMpvPath() : path);
    // The engine and the libraries it pulls in (OpenGL drivers, decoders) keep
    // threads and per-process state that do not survive being unmapped; an
    // unload releases our handle but leaves the code in place.
    lib->setLoadHints(QLibrary::PreventUnloadHint);
    return lib;
}

bool resolveAll(QLibrary &lib)
{
    bool complete = true;
#define QUORVIN_MPV_RESOLVE(name, required)                                                        \
    libmpv.name = reinterpret_cast<decltype(&::name)>(lib.resolve(#name));                         \
    if (required && !libmpv.name)                                                                  \
        complete = false;
    QUORVIN_MPV_CLIENT_ENTRY_POINTS(QUORVIN_MPV_RESOLVE)
#undef QUORVIN_MPV_RESOLVE
    return complete;
}

} // namespace

QString defaultLibMpvPath()
{
    return QString::fromLatin1(mpvplayer::DefaultLibMPVFileName);
}

QString configuredLibMpvPath()
{
    const QString chosen = qEnvironmentVariable(mpvplayer::LibMPVEnvironmentVariable);
    return chosen.isEmpty() ? defaultLibMpvPath() : chosen;
}

void preloadLibMpv(const QString &path)
{
    if (preload.valid() || library) {
        return;
    }
    // The name is converted here, on the calling thread: the worker touches
    // nothing of Qt's (see the header).
    const std::string fileName =
        (path.isEmpty() ? defaultLibMpvPath() : path).toLocal8Bit().toStdString();
    preload = std::async(std::launch::async,
                         [fileName] { (void)mpvplayer::mapLibraryForProcess(fileName); });
}

int32_t loadLibMpv(const QString &path)
{
    if (preload.valid()) {
        preload.wait();
        preload = {};
    }
    auto next = makeLibrary(path);
    if (!next->load()) {
        return mpvcode::Generic;
    }
    if (library) {
        // A second load replaces the handle without releasing the first one:
        // an engine created from it may still be running.
        replacedLibraries.push_back(std::move(library));
    }
    library = std::move(next);
    if (resolveAll(*library)) {
        return mpvcode::Success;
    }
    unloadLibMpv();
    return mpvcode::Unsupported;
}

void unloadLibMpv()
{
    if (library && library->unload()) {
        library.reset();
    }
    libmpv = MpvClientApi{};
}

int32_t acquireLibMpv(const QString &path)
{
    if (!isLibMpvLoaded()) {
        const int32_t result = loadLibMpv(path);
        if (result != mpvcode::Success) {
            return result;
        }
    }
    ++libraryUsers;
    return mpvcode::Success;
}

void releaseLibMpv()
{
    if (libraryUsers > 0 && --libraryUsers == 0) {
        unloadLibMpv();
    }
}

bool isLibMpvLoaded()
{
    return library != nullptr;
}

int32_t checkLibMpv(const QString &path)
{
    if (isLibMpvLoaded()) {
        return mpvcode::Success;
    }
    if (loadLibMpv(path) != mpvcode::Success) {
        return mpvcode::Generic;
    }
    int32_t result = mpvcode::Unsupported;
    if (mpv_handle *handle = createEngineHandle()) {
        result = libmpv.mpv_initialize(handle) == 0 ? mpvcode::Success : mpvcode::Uninitialized;
        libmpv.mpv_terminate_destroy(handle);
    }
    unloadLibMpv();
    return result;
}

mpv_handle *createEngineHandle()
{
    // libmpv refuses to create a handle under any numeric locale but "C", and
    // the GUI library switches the process to the user's locale at start-up.
    std::setlocale(LC_NUMERIC, "C");
    return libmpv.mpv_create();
}
