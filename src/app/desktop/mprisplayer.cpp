/*
 * Translates between the MPRIS player interface and the playback controller. Calls and property
 * writes are checked, converted to the controller's units and passed on; they announce nothing
 * themselves. The controller's signals lead to announceChanges(), which compares a fresh snapshot
 * of the properties with the last one and sends only the differences. That way a change made in
 * the window and one made over the bus are reported alike.
 */
#include "desktop/mprisplayer.h"

#include "playback/playbackcontroller.h"
#include "playback/speedpresets.h"

#include <QCryptographicHash>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qlonglong MicrosecondsPerMs = 1000;

// Division drops the fraction towards zero: 1500999 becomes 1500 and -1999 becomes -1. A bus value
// can exceed 32 bits even in milliseconds, so it is clamped before the cast; 3000000000000 gives
// 2147483647 instead of wrapping round to a negative time.
int32_t toMs(qlonglong microseconds)
{
    const qlonglong ms = microseconds / MicrosecondsPerMs;
    return static_cast<int32_t>(std::clamp<qlonglong>(ms, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// Whether a name is an address rather than a local file ("C:/film.mkv" has a
// one-letter scheme that is a drive).
bool isAddress(const QUrl &url)
{
    // A plain path has an empty scheme, so the length test leaves it out as well.
    return url.scheme().size() > 1 && !url.isLocalFile();
}

// A file's name, or an address's last part, as the desktop shows it.
QString titleOf(const QString &file)
{
    const QUrl url(file);
    if (isAddress(url)) {
        // An address that ends in a slash has no last part; the whole address is shown then, so
        // the title is not empty.
        const QString name = url.fileName();
        return name.isEmpty() ? file : name;
    }
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : file).fileName();
}

// A file's own track id: the same file always, another file never (a
// SetPosition meant for the file before is told apart by it).
QDBusObjectPath trackIdOf(const QString &file)
{
    // D-Bus object paths allow only letters, digits and underscores between the slashes. The hex
    // digest fits that whatever characters the file's name holds.
    const QByteArray digest =
        QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDBusObjectPath(QStringLiteral("/io/github/quorvin/Player/Track/f") +
                           QString::fromLatin1(digest));
}

QString urlOf(const QString &file)
{
    const QUrl url(file);
    if (isAddress(url) || url.isLocalFile()) {
        return file; // a URL already
    }
    return QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded());
}

} // namespace

MprisPlayer::MprisPlayer(QObject *parent, PlaybackController *controller,
                         QDBusConnection connection, QString path)
    : QDBusAbstractAdaptor(parent), m_controller(controller), m_connection(std::move(connection)),
      m_path(std::move(path))
{
    // Every change the desktop is told of; the position, which moves all
    // the time, is read when asked for and announced only when it jumps.
    connect(controller, &PlaybackController::currentFileChanged, this,
            &MprisPlayer::announceChanges);
    // The neighbours decide CanGoNext and CanGoPrevious, which can change while the same file
    // plays on.
    connect(controller, &PlaybackController::neighboursChanged, this,
            &MprisPlayer::announceChanges);
    connect(controller, &PlaybackController::playbackStateChanged, this,
            &MprisPlayer::announceChanges);
    connect(controller, &PlaybackController::durationChanged, this, &MprisPlayer::announceChanges);
    connect(controller, &PlaybackController::volumeChanged, this, &MprisPlayer::announceChanges);
    connect(controller, &PlaybackController::speedChanged, this, &MprisPlayer::announceChanges);
    // A failure turns CanPlay and CanPause off.
    connect(controller, &PlaybackController::failed, this, &MprisPlayer::announceChanges);
    connect(controller, &PlaybackController::seeked, this,
            [this](int32_t ms) { emit Seeked(qlonglong{ms} * MicrosecondsPerMs); });
    // The starting snapshot; without it the first announcement would list every property as
    // changed.
    m_announced = signalledProperties();
}

QVariantMap MprisPlayer::signalledProperties() const
{
    // Position is left out on purpose, and so are the properties that stay constant. A property
    // added here must also have its controller signal connected in the constructor, or its change
    // waits for some other signal.
    return {{QStringLiteral("PlaybackStatus"), playbackStatus()},
            {QStringLiteral("Rate"), rate()},
            {QStringLiteral("Metadata"), metadata()},
            {QStringLiteral("Volume"), volume()},
            {QStringLiteral("CanGoNext"), canGoNext()},
            {QStringLiteral("CanGoPrevious"), canGoPrevious()},
            {QStringLiteral("CanPlay"), canPlay()},
            {QStringLiteral("CanPause"), canPause()},
            {QStringLiteral("CanSeek"), canSeek()}};
}

void MprisPlayer::announceChanges()
{
    const QVariantMap now = signalledProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_announced.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    // Stored before sending, so several controller signals for one change lead to a single
    // message; the later ones find no difference.
    m_announced = now;
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage message =
        QDBusMessage::createSignal(m_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The last argument names properties that changed without their value being given; it is empty
    // because the new values are sent along.
    message << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_connection.send(message);
}

QString MprisPlayer::playbackStatus() const
{
    switch (m_controller->playbackState()) {
    case PlaybackState::Playing:
        return QStringLiteral("Playing");
    case PlaybackState::Paused:
        return QStringLiteral("Paused");
    case PlaybackState::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

double MprisPlayer::rate() const
{
    // The controller counts speed in percent, the bus as a factor: 150 is 1.5.
    return m_controller->speed() / 100.0;
}

void MprisPlayer::setRate(double rate)
{
    // NaN would pass through the clamp below, and casting it to an integer is undefined.
    if (!std::isfinite(rate)) {
        return;
    }
    if (rate <= 0) {
        Pause(); // what a client asking for rate 0 means
        return;
    }
    // Rounded because a factor is seldom exact in binary: 0.29 * 100 comes out just below 29 and a
    // bare cast would give 28.
    const double percent = std::clamp(std::round(rate * 100), double{speedpresets::Slowest},
                                      double{speedpresets::Fastest});
    m_controller->setSpeed(static_cast<uint16_t>(percent));
}

double MprisPlayer::minimumRate() const
{
    return speedpresets::Slowest / 100.0;
}

double MprisPlayer::maximumRate() const
{
    return speedpresets::Fastest / 100.0;
}

QVariantMap MprisPlayer::metadata() const
{
    const QString &file = m_controller->currentFile();
    if (file.isEmpty()) {
        return {}; // no current track
    }
    QVariantMap values{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackIdOf(file))},
                       {QStringLiteral("xesam:title"), titleOf(file)},
                       {QStringLiteral("xesam:url"), urlOf(file)}};
    // While no length is known the entry is left out, rather than telling clients the track is 0
    // long.
    if (m_controller->duration() > 0) {
        values.insert(QStringLiteral("mpris:length"),
                      qlonglong{m_controller->duration()} * MicrosecondsPerMs);
    }
    return values;
}

double MprisPlayer::volume() const
{
    return m_controller->volume() / 100.0;
}

void MprisPlayer::setVolume(double volume)
{
    // As in setRate(), NaN must not reach the integer cast.
    if (!std::isfinite(volume)) {
        return;
    }
    // Below 0 is silence, as the interface says; the player goes no louder
    // than 100 %.
    const double percent = std::clamp(std::round(volume * 100), 0.0, 100.0);
    m_controller->setVolume(static_cast<uint8_t>(percent));
}

qlonglong MprisPlayer::position() const
{
    return qlonglong{m_controller->position()} * MicrosecondsPerMs;
}

bool MprisPlayer::canGoNext() const
{
    return m_controller->hasNext();
}

bool MprisPlayer::canGoPrevious() const
{
    return m_controller->hasPrevious();
}

bool MprisPlayer::canPlay() const
{
    // A file that failed stays the current one but cannot be played.
    return !m_controller->currentFile().isEmpty() && !m_controller->hasFailed();
}

bool MprisPlayer::canPause() const
{
    return canPlay();
}

bool MprisPlayer::canSeek() const
{
    return m_controller->duration() > 0;
}

void MprisPlayer::Play()
{
    if (canPlay() && m_controller->playbackState() != PlaybackState::Playing) {
        m_controller->play();
    }
}

void MprisPlayer::Pause()
{
    // The controller offers a toggle, so the state is checked first; otherwise Pause on a paused
    // player would resume it.
    if (m_controller->playbackState() == PlaybackState::Playing) {
        m_controller->togglePause();
    }
}

void MprisPlayer::PlayPause()
{
    if (m_controller->playbackState() == PlaybackState::Playing) {
        m_controller->togglePause();
    } else {
        // Goes through Play() so that its check for a missing or failed file applies here too.
        Play();
    }
}

void MprisPlayer::Stop()
{
    m_controller->stop();
}

void MprisPlayer::Next()
{
    m_controller->next();
}

void MprisPlayer::Previous()
{
    m_controller->previous();
}

void MprisPlayer::Seek(qlonglong offset)
{
    if (canSeek()) {
        // The offset is relative and may be negative, to go back.
        m_controller->seekBy(toMs(offset));
    }
}

void MprisPlayer::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // A request for a file that has since been replaced, or for a place
    // outside the file, is ignored.
    const QVariant current = metadata().value(QStringLiteral("mpris:trackid"));
    // With no file metadata() is empty, so the id is invalid and the request is dropped. The exact
    // end of the file still counts as inside.
    if (!canSeek() || !current.isValid() || current.value<QDBusObjectPath>() != trackId ||
        position < 0 || position > qlonglong{m_controller->duration()} * MicrosecondsPerMs) {
        return;
    }
    m_controller->seek(toMs(position));
}

void MprisPlayer::OpenUri(const QString &uri)
{
    const QUrl url(uri);
    // The controller takes a local file by its name: the caption and the
    // playlist show that, not an address.
    m_controller->playFile(url.isLocalFile() ? url.toLocalFile() : uri);
}
