#pragma once

#include <QByteArray>
#include <QString>
#include <mpvplayer/mpvplayer.h>
#include <vector>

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

// A command's words as the null-terminated list of C strings the engine
// takes. The texts live as long as this does; an empty word stays an empty
// string, never the terminating null. The engine copies them before its call
// returns, also for an asynchronous command.
class CommandArguments {
public:
    explicit CommandArguments(const MpvCommand &words)
    {
        m_texts.reserve(words.size());
        m_pointers.reserve(words.size() + 1);
        for (const MpvCommandWord &word : words) {
            m_texts.push_back(commandWordBytes(word));
            m_pointers.push_back(m_texts.back().constData());
        }
        m_pointers.push_back(nullptr);
    }
    CommandArguments(const CommandArguments &) = delete;
    CommandArguments &operator=(const CommandArguments &) = delete;

    const char **data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char *> m_pointers;
};
