#include "libmpv_platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace mpvplayer {

bool mapLibraryForProcess(const std::string &localFileName)
{
#ifdef _WIN32
    const int length = MultiByteToWideChar(CP_ACP, 0, localFileName.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, localFileName.c_str(), -1, wide.data(), length);
    return LoadLibraryW(wide.c_str()) != nullptr;
#else
    // The flags the later QLibrary load uses (lazy binding, local symbols,
    // never unmapped), so that load finds this mapping as it is.
    return dlopen(localFileName.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr;
#endif
}

} // namespace mpvplayer
