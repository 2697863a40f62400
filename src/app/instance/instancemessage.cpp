/*
 * Turns a request into the bytes for the local socket and back, and works out which file or
 * address a received name means. encode and decode mirror each other field by field and share the
 * RequestWords table, so a change to the field order belongs in both. decode takes the body alone,
 * without the length that bodyLength reads. It stops at the first broken rule, so a Message it
 * yields has a known request, an absolute folder and names that suit the request.
 */
#include "instance/instancemessage.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <mpvplayer/localname.h>

namespace instancemessage {

namespace {

struct RequestWord {
    Request request;
    QByteArrayView word;
};

constexpr std::array<RequestWord, 3> RequestWords = {{
    {Request::Play, "play"},
    {Request::Enqueue, "enqueue"},
    {Request::Raise, "raise"},
}};

Decoded refusal(const QString &error)
{
    return Decoded{std::nullopt, error};
}

} // namespace

QByteArray encode(const Message &message)
{
    QByteArray body;
    const auto field = [&body](QByteArrayView bytes) {
        body += bytes;
        body += '\0';
    };
    field(Magic);
    // A Request without a row in the table would write no field here, and decode would then read
    // the folder as the request word.
    for (const RequestWord &word : RequestWords) {
        if (word.request == message.request) {
            field(word.word);
        }
    }
    field(localname::toBytes(message.folder));
    for (const QString &name : message.names) {
        field(localname::toBytes(name));
    }
    // Counts the NUL bytes but not the prefix itself: a raise from "/tmp" is 10 + 6 + 5 = 21
    // bytes, sent as 00 00 00 15.
    const auto length = static_cast<uint32_t>(body.size());
    QByteArray whole;
    whole.reserve(LengthBytes + body.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        whole += static_cast<char>((length >> shift) & 0xFF);
    }
    return whole + body;
}

uint32_t bodyLength(QByteArrayView header)
{
    uint32_t length = 0;
    for (qsizetype i = 0; i < LengthBytes && i < header.size(); ++i) {
        // Without the cast, a byte of 0x80 or more could be negative where char is signed, and
        // would set all the higher bits.
        length = (length << 8) | static_cast<uint8_t>(header[i]);
    }
    return length;
}

Decoded decode(QByteArrayView body)
{
    if (body.size() > MaxBodyBytes) {
        return refusal(QStringLiteral("longer than %1 bytes").arg(MaxBodyBytes));
    }
    // A closing NUL means the loop below ends every field, and that there is a first field to look
    // at.
    if (body.isEmpty() || body.back() != '\0') {
        return refusal(QStringLiteral("cut short: its last field has no end"));
    }
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '\0') {
            fields << body.sliced(start, i - start);
            start = i + 1;
            // The 3 are format, request and folder. Stopping inside the loop keeps a body of
            // nothing but NUL bytes from growing a huge list.
            if (fields.size() > 3 + MaxNames) {
                return refusal(QStringLiteral("more than %1 names").arg(MaxNames));
            }
        }
    }
    // Compared before the fields are counted, so that another format is reported as such even when
    // it has fewer fields.
    if (fields.first() != Magic) {
        return refusal(QStringLiteral("not of this version (\"%1\")")
                           .arg(QString::fromUtf8(fields.first().first(
                               std::min<qsizetype>(40, fields.first().size())))));
    }
    if (fields.size() < 3) {
        return refusal(QStringLiteral("cut short: no request or folder"));
    }
    Message message;
    const auto word = std::find_if(RequestWords.begin(), RequestWords.end(),
                                   [&](const RequestWord &w) { return w.word == fields[1]; });
    if (word == RequestWords.end()) {
        return refusal(QStringLiteral("an unknown request"));
    }
    message.request = word->request;
    message.folder = localname::fromBytes(fields[2]);
    if (!QDir::isAbsolutePath(message.folder)) {
        return refusal(QStringLiteral("the sender's folder is not an absolute path"));
    }
    for (qsizetype i = 3; i < fields.size(); ++i) {
        if (fields[i].isEmpty()) {
            return refusal(QStringLiteral("an empty name"));
        }
        message.names << localname::fromBytes(fields[i]);
    }
    // Refuses both mismatches: a raise with names, and a play or enqueue without.
    // followInstanceRequests takes the first name of a play without looking, and relies on this.
    if ((message.request == Request::Raise) != message.names.isEmpty()) {
        return refusal(message.names.isEmpty() ? QStringLiteral("no names to play")
                                               : QStringLiteral("names with a raise"));
    }
    return Decoded{message, QString()};
}

QString resolvedName(const QString &folder, const QString &name)
{
    if (QDir::isAbsolutePath(name)) {
        return name;
    }
    // RFC 3986's scheme: a letter, then letters, digits, "+", "-" and ".".
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString inFolder =
        folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    if (scheme.match(name).hasMatch() && !localname::exists(inFolder)) {
        return name;
    }
    return inFolder;
}

} // namespace instancemessage
