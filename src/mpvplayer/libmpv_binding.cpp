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
// Players holding the binding through AcquireLibMPV.
int libraryUsers = 0;

std::unique_ptr<QLibrary> makeLibrary(const QString &path)
{
    auto lib = std::make_unique<QLibrary>(path.isEmpty() ? DefaultLibMPVPath() : path);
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

QString DefaultLibMPVPath()
{
    return QString::fromLatin1(mpvplayer::DefaultLibMPVFileName);
}

QString ConfiguredLibMPVPath()
{
    const QString chosen = qEnvironmentVariable(mpvplayer::LibMPVEnvironmentVariable);
    return chosen.isEmpty() ? DefaultLibMPVPath() : chosen;
}

void PreloadLibMPV(const QString &path)
{
    if (preload.valid() || library) {
        return;
    }
    // The name is converted here, on the calling thread: the worker touches
    // nothing of Qt's (see the header).
    const std::string fileName =
        (path.isEmpty() ? DefaultLibMPVPath() : path).toLocal8Bit().toStdString();
    preload = std::async(std::launch::async,
                         [fileName] { (void)mpvplayer::MapLibraryForProcess(fileName); });
}

int32_t LoadLibMPV(const QString &path)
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
    UnloadLibMPV();
    return mpvcode::Unsupported;
}

void UnloadLibMPV()
{
    if (library && library->unload()) {
        library.reset();
    }
    libmpv = MpvClientApi{};
}

int32_t AcquireLibMPV(const QString &path)
{
    if (!IsLibMPVLoaded()) {
        const int32_t result = LoadLibMPV(path);
        if (result != mpvcode::Success) {
            return result;
        }
    }
    ++libraryUsers;
    return mpvcode::Success;
}

void ReleaseLibMPV()
{
    if (libraryUsers > 0 && --libraryUsers == 0) {
        UnloadLibMPV();
    }
}

bool IsLibMPVLoaded()
{
    return library != nullptr;
}

int32_t CheckLibMPV(const QString &path)
{
    if (IsLibMPVLoaded()) {
        return mpvcode::Success;
    }
    if (LoadLibMPV(path) != mpvcode::Success) {
        return mpvcode::Generic;
    }
    int32_t result = mpvcode::Unsupported;
    if (mpv_handle *handle = CreateEngineHandle()) {
        result = libmpv.mpv_initialize(handle) == 0 ? mpvcode::Success : mpvcode::Uninitialized;
        libmpv.mpv_terminate_destroy(handle);
    }
    UnloadLibMPV();
    return result;
}

mpv_handle *CreateEngineHandle()
{
    // libmpv refuses to create a handle under any numeric locale but "C", and
    // the GUI library switches the process to the user's locale at start-up.
    std::setlocale(LC_NUMERIC, "C");
    return libmpv.mpv_create();
}
