/*
 * Chooses scaletempo from the reported client API version and an exact comparison with 1x.
 */
#include "speedfilter.h"

#include <mpv/client.h>

namespace speedfilter {

bool needsOlderFilter(unsigned long clientApiVersion)
{
    return clientApiVersion < MPV_MAKE_VERSION(2, 2);
}

QString chain(double factor)
{
    return factor == 1.0 ? QString() : QStringLiteral("scaletempo");
}

} // namespace speedfilter
