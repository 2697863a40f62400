/*
 * Repeats partial device writes until every byte is taken.
 */
#include "writeall.h"

#include <QIODevice>

bool writeAll(QIODevice &device, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.data() + done, bytes.size() - done);
        // Zero also counts as failure; retrying it could loop forever.
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return true;
}
