#include "remember/resumekeeper.h"

#include "playback/playbackcontroller.h"
#include "remember/sidefiles.h"

#include <QDir>
#include <QtDebug>
#include <utility>

namespace {

// 200 places of the longest names a playlist keeps, and then some.
constexpr qint64 MaxFileBytes = qint64(8) << 20;

QString keyOf(const QString &name)
{
    return resume::keyOf(name, QDir::currentPath());
}

} // namespace

ResumeKeeper::ResumeKeeper(PlaybackController *controller, SettingsPlace place, QObject *parent)
    : QObject(parent), m_controller(controller), m_place(std::move(place))
{
    connect(controller, &PlaybackController::currentFileChanged, this, &ResumeKeeper::takeFile);
    connect(controller, &PlaybackController::durationChanged, this, &ResumeKeeper::takeLength);
    connect(controller, &PlaybackController::positionChanged, this, &ResumeKeeper::takePosition);
    connect(controller, &PlaybackController::playbackStateChanged, this, &ResumeKeeper::takeState);
    m_saveTimer.setInterval(SaveIntervalMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &ResumeKeeper::saveNow);
    controller->setStartPositions([this](const QString &name) { return startOf(name); });
}

void ResumeKeeper::load()
{
    m_positions =
        resume::Positions::parse(sidefiles::read(m_place, QString(resume::FileName), MaxFileBytes));
}

void ResumeKeeper::setEnabled(bool enabled)
{
    if (!enabled) {
        // Where the file stands now is kept; what follows is not.
        leaveCurrent();
        saveNow();
    }
    m_enabled = enabled;
}

int32_t ResumeKeeper::startOf(const QString &name)
{
    if (!m_enabled) {
        return 0;
    }
    leaveCurrent();
    m_starting = name;
    m_startMs = m_positions.startOf(keyOf(name)).value_or(0);
    return m_startMs;
}

void ResumeKeeper::leaveCurrent()
{
    if (m_enabled && m_following && !m_current.isEmpty() &&
        m_positions.leave(keyOf(m_current), m_position, m_length)) {
        m_unsaved = true;
    }
}

void ResumeKeeper::takeFile(const QString &name)
{
    // The file before was left where it stood (startOf noted it already,
    // unless the start came without asking).
    leaveCurrent();
    m_current = name;
    // Until the engine reports otherwise, a resumed file stands where it
    // was left: closed at once, it keeps that place.
    m_position = name == m_starting ? m_startMs : 0;
    m_starting.clear();
    m_length = 0;
    m_following = false;
}

void ResumeKeeper::takeLength(int64_t ms)
{
    // A length comes when the engine has the file open; none when it let go
    // of it (a failure, Stop while opening).
    m_length = ms;
    m_following = ms > 0 && m_controller->playbackState() != PlaybackState::Stopped;
}

void ResumeKeeper::takePosition(int32_t ms)
{
    if (!m_following || m_controller->isLoading()) {
        return;
    }
    m_position = ms;
    if (m_enabled && !m_saveTimer.isActive()) {
        m_saveTimer.start();
    }
}

void ResumeKeeper::takeState(PlaybackState state)
{
    if (state == PlaybackState::Stopped) {
        // Stop rewinds to the start: the place is where it stood before.
        leaveCurrent();
        m_following = false;
        saveNow();
    } else if (m_length > 0 && !m_controller->isLoading()) {
        m_following = true;
    }
}

void ResumeKeeper::saveNow()
{
    if (takeUnsaved()) {
        sidefiles::writeLater(m_place, QString(resume::FileName), m_positions.serialize(),
                              "The positions are not saved.");
    }
}

QString ResumeKeeper::save()
{
    if (!takeUnsaved()) {
        return QString();
    }
    return sidefiles::write(m_place, QString(resume::FileName), m_positions.serialize());
}

bool ResumeKeeper::takeUnsaved()
{
    leaveCurrent();
    if (!m_unsaved || !m_enabled) {
        m_saveTimer.stop();
        return false;
    }
    m_unsaved = false;
    return true;
}
