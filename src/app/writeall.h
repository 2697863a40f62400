#pragma once

#include <QByteArrayView>

class QIODevice;

// Writes all of bytes, true when every byte went. The system may take part of
// a write on a full disk and refuse the rest only when asked again; asking
// again makes the device's errorString() name the reason (such as "File too
// large" or "No space left on device") in place of an empty one.
bool writeAll(QIODevice &device, QByteArrayView bytes);
