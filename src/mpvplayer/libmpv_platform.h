#pragma once

#include <string>

// The operating system's own library loader, for the one caller that must not
// go through Qt: mapping the engine on a worker thread before the application
// object exists. Any Qt object made there would create Qt's per-thread data on
// the worker, and the first thread to do so is taken for the main thread.

namespace mpvplayer {

// Maps the library file (a bare name goes through the system's search) and
// keeps it mapped for the life of the process; the handle is not returned, as
// later loads take handles of their own. Answers whether the file was mapped.
bool mapLibraryForProcess(const std::string &localFileName);

} // namespace mpvplayer
