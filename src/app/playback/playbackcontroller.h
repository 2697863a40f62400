#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <mpvplayer/playertypes.h>

class MpvPlayer;
class PlaylistModel;

// What the transport is doing, as a desktop's media controls name it:
// stopped (nothing started yet, Stop pressed, or the file failed), paused, or
// playing (a file open or opening, not paused).
enum class PlaybackState { Stopped, Paused, Playing };

// What plays and how: the current file and whether it is still opening or has
// failed, its length and position as the engine last reported them, the
// volume and mute, pause, speed, the video filters and zoom, and which
// playlist entry follows at the end of a file.
//
// Every way to start or steer playback (menus, keys, drops, the playlist, the
// command line) calls this object; windows show what its signals say and keep
// no copy of it. It talks to the engine through the player alone. All calls
// run on the main thread; the player and the playlist outlive it.
class PlaybackController : public QObject {
    Q_OBJECT
public:
    PlaybackController(MpvPlayer *player, PlaylistModel *playlist, QObject *parent = nullptr);

    // --- Starting files (playbackcontroller_playfile.cpp).

    // Starts a file or URL, replacing what plays, and adds it to the
    // playlist. A name that is neither a local file nor an address the player
    // opens (see mediaaddress.h) is refused: refused() says so, nothing else
    // changes and the answer is false.
    bool playFile(const QString &path);
    // Where playFile starts a file, in ms from its beginning; 0, the
    // beginning, when none is set.
    using StartPositions = std::function<int32_t(const QString &path)>;
    void setStartPositions(StartPositions startPositions);
    // Adds a file or URL to the end of the playlist, leaving what plays
    // playing; one listed already (ignoring case) keeps its place. A name
    // playFile would refuse is refused the same way, and the answer is false.
    bool enqueue(const QString &path);
    // Plays the playlist entry at index; false (nothing happens) for an index
    // out of range.
    bool playEntry(qsizetype index);
    // The entry after the current file, or the first when the current file is
    // not listed; false (nothing happens) after the last entry.
    bool next();
    // The entry before the current file, or the last when the current file is
    // not listed; false (nothing happens) before the first entry.
    bool previous();
    // Pauses and goes back to the start; a file or URL still opening is given
    // up at once, and nothing is left to play.
    void stop();

    // Whether next() and previous() would move: an entry after (before) the
    // current file, or any entry when the current file is not listed.
    bool hasNext() const;
    bool hasPrevious() const;

    // The file or URL last started; empty before the first.
    const QString &currentFile() const { return m_currentFile; }
    // From a start until the engine has opened the file or given up on it.
    bool isLoading() const { return m_loading; }
    // The file last started failed to play (it may have been replaced since).
    bool hasFailed() const { return m_failed; }

    // --- Transport (playbackcontroller.cpp).

    // Plays what is paused, from the start when it stands at its end.
    void play();
    // Pauses what plays and plays what is paused.
    void togglePause();
    // Whether something plays: a file open or opening, not paused.
    bool isPlaying() const;
    PlaybackState playbackState() const { return m_state; }
    // Whether the file open shows a picture: the engine has a video track
    // with a size (cover art counts). False while nothing is open.
    bool hasVideo() const { return m_hasVideo; }
    // Goes to ms from the start, or moves by ms from where it is. seekBy
    // answers where it goes: the engine's position now plus ms, held within
    // the length the engine gave.
    void seek(int32_t ms);
    int32_t seekBy(int32_t ms);
    // Plays at percent of the normal speed, the pitch kept.
    void setSpeed(uint16_t percent);
    uint16_t speed() const { return m_speed; }
    // Moves steps presets up (positive) or down from the current speed; a
    // speed between two presets counts as the nearer one's neighbour, and the
    // ends hold. Answers the speed now set.
    uint16_t stepSpeed(int steps);
    // One frame forward or back; the engine pauses first and stays paused.
    // Nothing happens while no file is open.
    void stepFrame(bool forward);
    // The length (ms) the engine gave when the file loaded; 0 while nothing
    // plays. Set from outside only where no engine reports one (a test).
    int64_t duration() const { return m_duration; }
    void setDuration(int64_t ms);
    // The position (ms) the engine last reported.
    int32_t position() const { return m_position; }

    // --- Sound (playbackcontroller_sound.cpp).

    // The volume in percent; before the engine runs, the one it will start at.
    uint8_t volume() const;
    void setVolume(uint8_t percent);
    // Changes the volume by delta percent, held within 0 to 100. While muted
    // it starts from the volume unmuting gives back, and unmutes: a step is
    // meant to be heard. Answers the volume now set.
    uint8_t stepVolume(int delta);
    bool isMuted() const { return m_muted; }
    // Muting remembers the volume and sets 0; unmuting gives it back. A volume
    // set while muted plays at once and stays muted.
    void setMuted(bool muted);
    void toggleMute();
    // The volume worth keeping for the next start: the one unmuting gives
    // back while muted, since muting is no volume the user chose.
    uint8_t volumeToKeep() const;

    // --- Picture (playbackcontroller_picture.cpp).

    // Turns one preset of the video filter chain on or off, at once in
    // filters(). Answers 0 when the request went out (or is kept for the
    // engine's start), anything else when it could not and nothing changed;
    // a chain the engine refuses later takes the preset back and raises
    // filterRefused.
    int32_t toggleFilter(FilterPreset preset);
    FilterPresets filters() const { return m_filters; }
    // Zooms the video to percent of its fitted size (100, 125, 150, 200).
    void setZoom(int percent);
    int zoom() const { return m_zoom; }

signals:
    // playFile started path (also when it was already playing).
    void currentFileChanged(const QString &path);
    // playFile started path at ms rather than at its beginning (see
    // setStartPositions); raised after currentFileChanged.
    void resumedAt(const QString &path, int32_t ms);
    // playFile would not hand path to the engine; reason says why.
    void refused(const QString &path, const QString &reason);
    // The engine is opening path; loaded or failed follows.
    void opening(const QString &path);
    void loadingChanged(bool loading);
    // The file could not be opened or its playback ended on an error; reason
    // is the engine's own text. Nothing plays afterwards.
    void failed(const QString &path, const QString &reason);
    void playingChanged(bool playing);
    void playbackStateChanged(PlaybackState state);
    void hasVideoChanged(bool hasVideo);
    // The position jumped to ms: a seek, whoever asked for it.
    void seeked(int32_t ms);
    // hasNext() or hasPrevious() may answer otherwise: the playlist or the
    // current file changed.
    void neighboursChanged();
    void durationChanged(int64_t ms);
    void positionChanged(int32_t ms);
    void volumeChanged(uint8_t percent);
    void mutedChanged(bool muted);
    void speedChanged(uint16_t percent);
    void filtersChanged(FilterPresets presets);
    // The engine refused the chain with preset toggled (its code): the
    // preset is back as it was.
    void filterRefused(FilterPreset preset, int32_t code);
    void zoomChanged(int percent);

private:
    void noteLoaded();
    void noteFailure(const QString &reason);
    void noteFileEnd(EndReason reason);
    void notePosition(qint64 positionMs);
    // Nothing is open: no length, position 0, the engine paused.
    void showNothingPlays();
    void setLoading(bool loading);
    void updatePlaybackState();
    void noteSeek(int32_t ms);
    void noteVideo();
    void setHasVideo(bool hasVideo);
    void noteFiltersApplied(int errorCode);

    QPointer<MpvPlayer> m_player;
    QPointer<PlaylistModel> m_playlist;
    QString m_currentFile;
    StartPositions m_startPositions;
    bool m_loading = false;
    bool m_failed = false;
    // Stop or a failure left nothing to play; the next start clears it.
    bool m_stopped = true;
    PlaybackState m_state = PlaybackState::Stopped;
    bool m_hasVideo = false;
    int64_t m_duration = 0;
    int32_t m_position = 0;
    // The volume last chosen: the engine ignores volume writes until it runs,
    // and a new engine starts at its own.
    uint8_t m_volume = 100;
    bool m_muted = false;
    uint8_t m_volumeBeforeMute = 0;
    uint16_t m_speed = 100;
    FilterPresets m_filters;
    // The presets toggled while the engine runs, oldest first, until it
    // answers for the chain each of them asked for.
    std::deque<FilterPreset> m_filterToggles;
    int m_zoom = 100;
};
