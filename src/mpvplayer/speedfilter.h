#pragma once

#include <QString>

// How speeds other than 1x keep the pitch. The engine inserts its own
// pitch-keeping filter, scaletempo2, whenever the speed is not 1; before
// client API 2.2 (engine 0.37) that filter writes past its buffers after an
// end of file or a format change (a file of a few samples in six channels at
// 1.5x overwrites its own pointers and takes the whole program down). Such an
// engine gets the older scaletempo in its audio filter chain instead: a speed
// filter found there takes the speed, and the engine then inserts none.
namespace speedfilter {

// Whether an engine reporting this mpv_client_api_version() needs the older
// filter.
bool needsOlderFilter(unsigned long clientApiVersion);

// The audio filter chain ("af") that keeps the pitch at factor on such an
// engine: the older filter away from 1x, and nothing at 1x, where no filter
// is wanted at all.
QString chain(double factor);

} // namespace speedfilter
