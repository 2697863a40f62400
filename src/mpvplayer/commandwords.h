#pragma once

#include <QByteArray>
#include <QString>
#include <mpvplayer/mpvplayer.h>

// A command word as the engine takes it: text in UTF-8, bytes as they are.
inline QByteArray commandWordBytes(const MpvCommandWord &word)
{
    if (const auto *number = std::get_if<int32_t>(&word)) {
        return QByteArray::number(*number);
    }
    if (const auto *character = std::get_if<QChar>(&word)) {
        return QString(*character).toUtf8();
    }
    if (const auto *bytes = std::get_if<QByteArray>(&word)) {
        return *bytes;
    }
    return std::get<QString>(word).toUtf8();
}
