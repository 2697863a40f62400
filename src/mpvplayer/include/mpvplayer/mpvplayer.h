#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <mpv/client.h>
#include <mpvplayer/tracklist.h>
#include <variant>
#include <vector>

class EngineEventThread;
namespace mpvplayer {
class VideoRenderer;
}

enum class RenderMode : int32_t { Embedding = 0, OpenGL = 1, SDL = 2 };

enum class LogLevel : int32_t { No = 0, Fatal, Error, Warn, Info, Status, Verbose, Debug, Trace };

// One word of an engine command: a number, a single character, a text, or
// bytes that go as they are (a file name that is not UTF-8).
using MpvCommandWord = std::variant<int32_t, QChar, QString, QByteArray>;
using MpvCommand = std::vector<MpvCommandWord>;

// A panel that plays media through one libmpv engine instance.
//
// The engine library is loaded when the panel is constructed; the engine
// itself starts on the first Play and stops when the panel is destroyed or the
// engine shuts itself down. Every operation runs on the main thread. While the
// engine is not running, operations that need it do nothing and answer false,
// 0, 0.0 or an empty text; only Play starts it.
class MpvPlayer : public QWidget {
    Q_OBJECT
public:
    explicit MpvPlayer(QWidget *parent = nullptr);
    ~MpvPlayer() override;

    void setAutoStartPlayback(bool value) { m_autoStartPlayback = value; }
    void setAutoLoadSubtitle(bool value) { m_autoLoadSubtitle = value; }
    void setKeepAspect(bool value) { m_keepAspect = value; }
    void setLogLevel(LogLevel value) { m_logLevel = value; }

    RenderMode rendererMode() const { return m_rendererMode; }
    // Ignored while the engine runs, so shutdown tears down what start-up built.
    void setRendererMode(RenderMode mode);

    // The last result code of the binding or of an engine call (libmpv's codes).
    int32_t lastError() const { return m_lastError; }
    // True while the engine is started.
    bool isInitialized() const { return m_initialized; }
    mpv_handle *handle() const { return m_handle; }
    EngineEventThread *eventThread() const { return m_eventThread.get(); }
    // The path or URL last given to Play; empty once the engine stops.
    const QString &fileName() const { return m_fileName; }
    // The engine library file handed to the binding.
    const QString &libraryFileName() const { return m_libraryFileName; }
    // Position (ms) to seek to once the file is loaded.
    int32_t startPosition() const { return m_startPosition; }
    // The start-up options, sorted, without the per-start flag options.
    QStringList options() const { return m_options; }
    // The engine option texts the last start-up applied, in order.
    const QStringList &appliedOptions() const { return m_appliedOptions; }

    // Asks the binding whether the engine can be used (loading, trying and
    // unloading the library when it is not loaded yet).
    bool isLibraryAvailable();

    // --- Generic helpers. asyncId > 0 makes a request asynchronous; its answer
    // comes back through the reply events with that id.

    // Runs a command. Answers -4 for no words (lastError untouched) and -3 when
    // the engine is not running.
    int32_t sendCommand(const MpvCommand &words, int32_t asyncId = 0);
    // Sets an engine option from "name=value" or "name" (empty value). Acts
    // whenever an engine handle exists, start-up included.
    void applyOption(const QString &option);
    bool propertyFlag(const char *name, int32_t asyncId = 0);
    void setPropertyFlag(const char *name, bool value, int32_t asyncId = 0);
    double propertyDouble(const char *name, int32_t asyncId = 0);
    void setPropertyDouble(const char *name, double value, int32_t asyncId = 0);
    int64_t propertyInt64(const char *name, int32_t asyncId = 0);
    void setPropertyInt64(const char *name, int64_t value, int32_t asyncId = 0);
    // The property as text; empty when not running or unreadable. Leaves
    // lastError alone.
    QString propertyString(const char *name);
    // Writes "pause" and raises paused or played, whether or not it ran.
    void setPaused(bool pause);

    // --- Playback.

    // Starts the engine if needed and loads the file or URL, replacing what
    // plays; startMs is applied once the file is loaded.
    void play(const QString &file, int32_t startMs = 0);
    // Toggles pause and clears any A-B loop.
    void pause();
    // Ends a pause (always when force is true), rewinding a file at its end.
    void resume(bool force);
    // Pauses, goes back to 0 and raises stopped.
    void stop();
    bool isPaused();
    // True while not paused, and so while the engine is not running.
    bool isPlaying();
    // True while the engine has a file open or opening and is not paused: what
    // the engine last said, or what this player last set. Answers from memory.
    bool isPlayingMedia() const { return m_playingMedia; }
    int32_t durationMs();
    int32_t positionMs();
    void setPositionMs(int32_t ms);
    // Goes to ms (absolute) or moves by ms from the current position.
    void seek(int32_t ms, bool absolute);
    // start = end = 0 clears the loop; count <= 0 loops without end.
    void setAbLoop(int32_t startMs, int32_t endMs, int32_t count);
    // Plays at percent of the normal speed, the pitch kept. On an engine whose
    // own pitch-keeping filter is unsafe, the older one goes into the audio
    // filter chain ("af") with it and leaves at 100.
    void setSpeed(uint16_t percent);
    uint8_t volume();
    void setVolume(uint8_t volume);
    // kind 0 video, 1 audio, 2 subtitle; other kinds do nothing.
    void selectTrack(int32_t kind, int32_t id);
    void addTrack(int32_t kind, const QString &file);
    int64_t videoWidth();
    int64_t videoHeight();
    int64_t frameCount();
    double fps();
    // Replaces the engine's video filter chain with the presets whose bits
    // (0 to 15) are set; 0 removes every filter. Answers the engine's code and
    // keeps it in lastError; a refused chain changes nothing. While the engine
    // is not running the mask is kept and applied when it starts (answer 0).
    int32_t setFilters(uint32_t mask);
    // The mask the engine's chain was built from, or gets at its next start.
    uint32_t filters() const { return m_filterMask; }
    // Saves the current frame to file (the extension picks the format). Mode
    // 0 includes subtitles, 2 takes the window as shown, any other value the
    // video frame alone. Answers the engine's code (-3 while not running),
    // also kept in lastError; 0 means the file was written.
    int32_t takeScreenshot(const QString &file, int32_t mode);

    // --- Track list.

    const TrackList &trackList() const { return m_trackList; }
    // Re-reads the engine's "track-list"; a failed read keeps the old list.
    void updateTrackList();
    // The highest index, -1 when the list is empty.
    int32_t lastTrackIndex() const;
    // "Video", "Audio", "Subtitle" or "Unknown".
    QString trackKindName(int32_t index) const;
    // The title, or "Default" when it has none.
    QString trackTitle(int32_t index) const;
    void selectTrackByIndex(int32_t index);
    // The engine ids of the audio and subtitle tracks in use, 0 when none is
    // (or the engine is not running), as the engine last reported them.
    int32_t selectedAudioId() const { return m_selectedAudioId; }
    int32_t selectedSubtitleId() const { return m_selectedSubtitleId; }

    // The text passed to the engine's log request for a level.
    static QString logLevelName(LogLevel level);

signals:
    void fileStarted();
    void fileEnded(int32_t param);
    // The file or URL last given to play could not be opened, or its playback
    // ended early on an engine error; reason is the engine's own text for it
    // ("loading failed", "unrecognized file format" ...). Raised before the
    // matching fileEnded, and never for a file that play has since replaced.
    // A file that opens but comes to its end before anything of it could be
    // played (the engine cannot read on) fails too: reason is then the first
    // error the engine logged for it, and the engine has let go of the file.
    void playbackFailed(const QString &reason);
    // isPlayingMedia changed, whatever changed it: a pause from here or from
    // the engine itself, the end of a file, a file that opens or fails.
    void playingChanged(bool playing);
    void fileLoaded();
    void videoReconfigured();
    void audioReconfigured();
    void seeked(int32_t param);
    void playbackRestarted();
    void played();
    void stopped();
    void paused();
    void positionChanged(int32_t param);
    void buffering(int32_t param);
    void logMessage(const QString &prefix, const QString &level, const QString &text);
    // The data pointers point into the engine's event memory: valid only
    // during the call.
    void getReplied(int32_t replyId, int32_t errorCode, mpv_event_property *eventProperty);
    void setReplied(int32_t replyId, int32_t errorCode);
    void commandReplied(int32_t replyId, int32_t errorCode, mpv_event_command *eventCommand);
    // Pointer moves over the video area, in the panel's coordinates.
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);
    // The engine switched its audio or subtitle track (its own choice at
    // load time, a key, a select call); 0 means off.
    void selectedTracksChanged(int32_t audioId, int32_t subtitleId);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startEngine();
    void stopEngine();
    bool prepareEmbedding();
    QStringList startupOptions() const;
    void handleEngineEvents(QObject *sender);
    void handlePropertyChange(const mpv_event_property &property);
    void videoOutputChanged(bool configured);
    void positionTimerTick();
    void notePositionMayHaveMoved();
    void noteFileStart(const mpv_event_start_file &start);
    void noteFileEnd(const mpv_event_end_file &end);
    void noteLogMessage(const mpv_event_log_message &message);
    // At the end of the file: whether it opened but nothing of it could be
    // played, which then fails it.
    bool failIfNothingPlayed();
    void failUnplayableEntry();
    bool decodedAnything() const;
    void notePlayingMayHaveChanged();
    QString errorText(int error) const;
    static void wakeupCallback(void *context);
    void releaseLibrary();
    template <typename T>
    T readProperty(const char *name, mpv_format format, int32_t asyncId, T asyncAnswer);
    template <typename T>
    void writeProperty(const char *name, mpv_format format, T value, int32_t asyncId);
    template <typename Signal> bool isConnected(Signal signal) const;

    mpv_handle *m_handle = nullptr;
    int32_t m_lastError = 0;
    bool m_initialized = false;
    // The engine's own pitch-keeping speed filter is unsafe (see speedfilter.h).
    bool m_olderSpeedFilter = false;
    QStringList m_options;
    QStringList m_appliedOptions;
    std::unique_ptr<EngineEventThread> m_eventThread;
    TrackList m_trackList;
    int32_t m_startPosition = 0;
    QString m_fileName;
    QString m_libraryFileName;
    // Whether this player counts among the binding's users (see acquireLibMpv).
    bool m_holdsLibrary = false;
    QTimer m_positionTimer;
    int32_t m_lastPosition = -1;
    // What the engine last said of its pause, and whether anything may have
    // moved the position since the timer last read it.
    bool m_enginePaused = false;
    bool m_positionMayHaveMoved = true;
    // Set when resume() starts a file again from its end, until the engine
    // reports that it has left the end: a report of that end still on its way
    // is stale then, and must neither pause the restarted file nor end it.
    bool m_restartedFromEnd = false;
    // The timer runs from the first file loaded until the engine stops, but
    // sleeps while a paused engine stands still.
    bool m_positionTracking = false;
    // The engine's playlist entry of the file last given to play: its end
    // reports and error texts belong to that file alone. 0 while that file's
    // entry is not known (it was handed on by a redirect): the next entry the
    // engine starts is then taken for it.
    int64_t m_entryId = 0;
    // No file given to play since the engine stopped, or the last one failed
    // already: no end report speaks of a file the user is waiting for.
    bool m_entryDone = true;
    // The engine has started that entry: what it reports from then on
    // (reaching the end, errors in its log) is about that file.
    bool m_entryStarted = false;
    // The first error the engine logged for that file since it started.
    QString m_entryError;
    // The file reached its end without anything played: it fails once the
    // engine's queue, its log included, has been read.
    bool m_entryUnplayable = false;
    // What the engine last said of "idle-active" (no file open or opening),
    // and what isPlayingMedia last answered.
    bool m_engineIdle = true;
    bool m_playingMedia = false;
    RenderMode m_rendererMode = RenderMode::Embedding;
    uint32_t m_filterMask = 0;
    int32_t m_selectedAudioId = 0;
    int32_t m_selectedSubtitleId = 0;
    // render: the OpenGL or SDL renderer while the engine runs in that mode.
    std::unique_ptr<mpvplayer::VideoRenderer> m_renderer;

    // Read when the engine starts; changing them while it runs changes nothing
    // until the next start.
    bool m_autoStartPlayback = true; // false: the engine starts paused
    bool m_autoLoadSubtitle = false; // false: "sub=no"
    bool m_keepAspect = true;        // false: "no-keepaspect"
    LogLevel m_logLevel = LogLevel::Status;
};
