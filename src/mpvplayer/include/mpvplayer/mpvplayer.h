#pragma once

#include <QColor>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <mpvplayer/playertypes.h>
#include <mpvplayer/tracklist.h>
#include <utility>
#include <variant>
#include <vector>

struct EngineSession;
struct MpvPlayerTestAccess;
namespace mpvplayer {
class VideoRenderer;
}

// One word of an engine command: a number, a single character, a text, or
// bytes that go as they are (a file name that is not UTF-8).
using MpvCommandWord = std::variant<int32_t, QChar, QString, QByteArray>;
using MpvCommand = std::vector<MpvCommandWord>;

// A panel that plays media through one libmpv engine instance.
//
// The engine library is loaded when the panel is constructed; the engine
// itself starts on the first play and stops when the panel is destroyed or the
// engine shuts itself down. Every operation below is for the main thread (the
// thread of the application object) only, and every signal is raised there.
// Each operation's comment ends with what it answers when it fails: while the
// engine is not running, operations that need it do nothing and answer false,
// 0, 0.0 or an empty text; only play starts it. Codes are libmpv's own: 0
// success, negative failure (-3 not running, -4 bad parameter, ...).
class MpvPlayer : public QWidget {
    Q_OBJECT
public:
    // Makes the panel and takes a use of the engine library. Main thread; a
    // library that cannot be loaded leaves its code in lastError.
    explicit MpvPlayer(QWidget *parent = nullptr);
    // Stops the engine and gives back the use of the library. Main thread.
    ~MpvPlayer() override;

    // --- Start-up settings: read when the engine starts; changing them while
    // it runs changes nothing until the next start. Main thread; cannot fail.

    // Whether a file starts playing (true) or the engine starts paused.
    void setAutoStartPlayback(bool value) { m_autoStartPlayback = value; }
    // Whether the engine loads subtitle files found beside the media.
    void setAutoLoadSubtitle(bool value) { m_autoLoadSubtitle = value; }
    // Whether the picture keeps its aspect ratio in the panel.
    void setKeepAspect(bool value) { m_keepAspect = value; }
    // How much of its log the engine hands to logMessage.
    void setLogLevel(LogLevel value) { m_logLevel = value; }
    // Chooses how the video is drawn; ignored while the engine runs, so that
    // shutdown tears down what start-up built.
    void setRendererMode(RenderMode mode);
    // The engine's own outputs that embedding offers it ("gpu", "x11"), in
    // the order it tries them; the first that can draw here serves. An empty
    // list keeps the default: the GPU output, then the X11 output.
    void setVideoOutputs(const QStringList &outputs) { m_videoOutputs = outputs; }

    // --- State, answered from memory. Main thread; cannot fail.

    // How the video is drawn (at the next start, or now while running).
    RenderMode rendererMode() const { return m_rendererMode; }
    // The last code of the binding or of an engine call; 0 when it succeeded.
    int32_t lastError() const { return m_lastError; }
    // True while the engine is started.
    bool isInitialized() const { return m_initialized; }
    // The path or URL last given to play; empty once the engine stops.
    const QString &fileName() const { return m_fileName; }
    // The engine library file handed to the binding.
    const QString &libraryFileName() const { return m_libraryFileName; }
    // Position (ms) to seek to once the file is loaded; 0 once applied.
    int32_t startPosition() const { return m_startPosition; }
    // The start-up options, sorted, without the per-start flag options.
    QStringList options() const { return m_options; }
    // The engine option texts the last start-up applied, in order; empty
    // before the first start.
    const QStringList &appliedOptions() const { return m_appliedOptions; }
    // The engine output that drew the last picture while embedding, as the
    // engine names it ("gpu", "x11"); empty before the first picture.
    const QString &servedVideoOutput() const { return m_servedVideoOutput; }
    // True while the engine has a file open or opening and is not paused: what
    // the engine last said, or what this player last set.
    bool isPlayingMedia() const { return m_playingMedia; }
    // The tracks as last read (see updateTrackList); empty while not running.
    const TrackList &trackList() const { return m_trackList; }
    // The highest track index, -1 when the list is empty.
    int32_t lastTrackIndex() const;
    // "Video", "Audio", "Subtitle" or "Unknown"; empty for an index out of range.
    QString trackKindName(int32_t index) const;
    // The track's title, or "Default" when it has none; empty for an index out
    // of range.
    QString trackTitle(int32_t index) const;
    // The engine ids of the audio and subtitle tracks in use, as the engine
    // last reported them; 0 when none is, or while not running.
    int32_t selectedAudioId() const { return m_selectedAudioId; }
    int32_t selectedSubtitleId() const { return m_selectedSubtitleId; }
    // The presets the engine's chain was built from, or gets at its next start.
    FilterPresets filters() const { return FilterPresets::fromInt(m_filterMask); }

    // Asks the binding whether the engine can be used, loading, trying and
    // unloading the library when it is not loaded yet. Main thread; false when
    // it cannot, with the binding's code (-20, -18, -3) in lastError.
    bool isLibraryAvailable();

    // --- Generic engine access, for diagnostics and tests; the program uses
    // the named operations below, and the engine's own names stay in the
    // library. asyncId > 0 makes a request asynchronous: it answers at once,
    // and the engine's answer comes back through the reply signals with that
    // id.

    // Runs an engine command. Main thread; answers its code (kept in
    // lastError): -4 for no words (lastError untouched), -3 while not running.
    int32_t sendCommand(const MpvCommand &words, int32_t asyncId = 0);
    // Sets an engine option from "name=value" or "name" (empty value), whenever
    // an engine handle exists, start-up included. Main thread; does nothing
    // without a handle, and leaves a refusal's code in lastError.
    void applyOption(const QString &option);
    // Reads a property. Main thread; answers false, 0.0 or 0 while not running
    // or when the engine refuses (its code in lastError); asynchronous reads
    // answer true, 0.0 or 0 at once.
    bool propertyFlag(const char *name, int32_t asyncId = 0);
    double propertyDouble(const char *name, int32_t asyncId = 0);
    int64_t propertyInt64(const char *name, int32_t asyncId = 0);
    // Writes a property. Main thread; does nothing while not running, and
    // leaves a refusal's code in lastError.
    void setPropertyFlag(const char *name, bool value, int32_t asyncId = 0);
    void setPropertyDouble(const char *name, double value, int32_t asyncId = 0);
    void setPropertyInt64(const char *name, int64_t value, int32_t asyncId = 0);
    // Reads a property as text. Main thread; empty while not running or when
    // unreadable, lastError left alone.
    QString propertyString(const char *name);

    // --- Playback.

    // Starts the engine if needed and loads the file or URL in place of what
    // plays; startMs is applied once the file is loaded. Main thread; a name
    // the engine must not open (see mediaaddress.h) or a load the engine
    // refuses raises playbackFailed, an engine that cannot start leaves its
    // code in lastError and nothing else.
    void play(const QString &file, int32_t startMs = 0);
    // Writes the engine's pause and raises paused or played. Main thread;
    // raises the signal even when the engine refused (its code in lastError)
    // or does not run.
    void setPaused(bool pause);
    // Toggles pause and clears any A-B loop. Main thread; while not running it
    // only raises paused.
    void pause();
    // Ends a pause (always when force is true), rewinding a file at its end.
    // Main thread; while not running it does nothing, or with force only
    // raises played.
    void resume(bool force);
    // Pauses, goes back to 0 and raises stopped; the file stays loaded. Main
    // thread; while not running it only raises paused and stopped.
    void stop();
    // Gives up the current file, loaded or still opening (a server that never
    // answers, say): the engine lets go of it at once and holds nothing. Main
    // thread; answers the engine's code, -3 while not running.
    int32_t unloadFile();
    // Asks the engine whether it is paused. Main thread; false while not
    // running or when unreadable.
    bool isPaused();
    // True while not paused, and so while the engine is not running. Main
    // thread; true when unreadable.
    bool isPlaying();
    // The file's length and the position in it, in ms, as the engine last
    // reported them (the position is asked for seven times a second while it
    // may move, and a seek's target stands for it until the engine has
    // taken the seek). Main thread; 0 while not running or unknown.
    int32_t durationMs();
    int32_t positionMs();
    // Goes to ms from the start. Main thread; nothing while not running.
    void setPositionMs(int32_t ms);
    // Goes to ms (absolute) or moves by ms from the current position. Main
    // thread; nothing while not running.
    void seek(int32_t ms, bool absolute);
    // Loops between two positions (start = end = 0 clears the loop; count
    // <= 0 loops without end). Main thread; nothing while not running.
    void setAbLoop(int32_t startMs, int32_t endMs, int32_t count);
    // Plays at percent of the normal speed, the pitch kept. On an engine whose
    // own pitch-keeping filter is unsafe, the older one goes into the audio
    // filter chain with it and leaves at 100. Main thread; nothing while not
    // running, and where that filter is refused the speed stays as it was
    // (the code in lastError).
    void setSpeed(uint16_t percent);
    // The volume in percent (0 to 100). Main thread; 0 while not running.
    uint8_t volume();
    // Sets the volume in percent. Main thread; nothing while not running.
    void setVolume(uint8_t percent);

    // --- Tracks.

    // Switches to the track of that kind with the engine's id (0 for off).
    // Main thread; nothing for an unknown kind or while not running.
    void selectTrack(TrackKind kind, int32_t id);
    // Switches to the track at that index. Main thread; nothing for an index
    // out of range or while not running.
    void selectTrackByIndex(int32_t index);
    // Adds a video, audio or subtitle file to the loaded file; the engine
    // selects it. Main thread; answers the engine's code (also in lastError),
    // negative when it refuses the file, -3 while not running, and -4 with
    // nothing sent for an empty name or an unknown kind.
    int32_t addTrack(TrackKind kind, const QString &file);
    // Re-reads the engine's track list. Main thread; a failed read keeps the
    // old list (its code in lastError).
    void updateTrackList();

    // --- The picture and what is said of it.

    // The video's size in pixels, its frame count and its container's frame
    // rate. Main thread; 0 while not running or without video.
    int64_t videoWidth();
    int64_t videoHeight();
    int64_t frameCount();
    double fps();
    // What the details dialog shows of the loaded file. Main thread; all
    // empty while not running.
    MediaDetails mediaDetails();
    // The engine's version text ("mpv 0.35.1"). Main thread; empty while not
    // running (the engine starts with the first file).
    QString engineVersion();
    // Shows text over the video for durationMs; the engine draws it only where
    // it draws video. Main thread; answers the engine's code, -3 while not
    // running.
    int32_t showText(const QString &text, int32_t durationMs);
    // Shows the next frame, or the one before, and leaves playback paused.
    // Main thread; answers the engine's code, -3 while not running.
    int32_t stepFrame(bool forward);
    // Replaces the engine's video filter chain with the presets given; none
    // removes every filter. While the engine is not running the presets are
    // kept for its start. Main thread; answers the engine's code (also in
    // lastError), and a refused chain changes nothing.
    int32_t setFilters(FilterPresets presets);
    // Zooms the video to a preset step. Main thread; nothing without an engine
    // handle, and a refusal's code goes to lastError.
    void setZoom(ZoomPreset zoom);
    // Draws subtitles in this font family and colour, the size in points (the
    // engine's scale is twice the points), bold, with a black shadow, near the
    // bottom, over the styles a subtitle file brings. Main thread; nothing
    // without an engine handle, and a refusal's code goes to lastError.
    void setSubtitleStyle(const QString &fontFamily, int sizePoints, const QColor &color);
    // Saves the current frame to file (the extension picks the format). Main
    // thread; answers the engine's code (also in lastError): 0 means the file
    // was written, -3 that the engine is not running.
    int32_t takeScreenshot(const QString &file, ScreenshotMode mode);

    // The text passed to the engine's log request for a level. Any thread;
    // "no" for a value the enum does not name.
    static QString logLevelName(LogLevel level);

signals:
    // All on the main thread.

    // The engine started opening a file (the one given to play, or one a
    // playlist handed on).
    void fileStarted();
    // A file stopped playing. At its end (reason EndOfFile) the engine holds
    // the last frame, paused.
    void fileEnded(EndReason reason);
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
    // The file is open: its length, tracks and start position are known.
    void fileLoaded();
    // The engine set up its video or audio output anew; the track list has
    // been read again before either is raised.
    void videoReconfigured();
    void audioReconfigured();
    // The engine began a seek; positionMs is where it stands as it says so.
    void seeked(qint64 positionMs);
    // setPaused, pause, resume or stop asked for playing, a pause or a stop.
    void played();
    void paused();
    void stopped();
    // The position moved (looked at seven times a second while it may move).
    void positionChanged(qint64 positionMs);
    // How full the network cache is before playback goes on.
    void buffering(int percent);
    // A line of the engine's log at the level asked for; level is the
    // engine's word for it ("error", "warn", ...).
    void logMessage(const QString &prefix, const QString &level, const QString &text);
    // The engine's answers to asynchronous requests, with their ids. A read
    // carries its value: a flag as bool, a number as qint64 or double, a text
    // as QString; other formats and failures carry none.
    void getReplied(int requestId, int errorCode, const QVariant &value);
    void setReplied(int requestId, int errorCode);
    void commandReplied(int requestId, int errorCode);
    // The engine's answer to takeScreenshot: errorCode 0 means the file was
    // written, a negative code (libmpv's own) that it was not.
    void screenshotTaken(const QString &file, int errorCode);
    // The engine's answer to addTrack: 0 when it took the file and selected
    // the track, negative (libmpv's own code) when it refused the file.
    void trackAdded(TrackKind kind, const QString &file, int errorCode);
    // The engine's answer to setFilters: 0 when the chain of presets is in
    // place, negative (libmpv's own code) when it was refused and the chain
    // before it stays.
    void filtersApplied(FilterPresets presets, int errorCode);
    // Pointer moves over the video area, in the panel's coordinates.
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);
    // The engine switched its audio or subtitle track (its own choice at
    // load time, a key, a select call); 0 means off.
    void selectedTracksChanged(int audioId, int subtitleId);
    // The engine set up this output of its own to draw the video while
    // embedding (see servedVideoOutput).
    void videoOutputServing(const QString &name);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startEngine();
    void stopEngine();
    bool prepareEmbedding();
    QStringList startupOptions() const;
    void handleEngineEvents(QObject *sender);
    // What the engine says of an observed property: its name, format (the
    // engine's number for it) and value, as the event carries them.
    void handlePropertyChange(const char *name, int32_t format, const void *value);
    void videoOutputChanged(bool configured);
    void positionTimerTick();
    // Emits the position the player holds, when it differs from the last one
    // emitted.
    void showPosition();
    // Asks the engine for its position without waiting; the answer is shown.
    void askPosition();
    void notePositionMayHaveMoved();
    void noteFileStart(int64_t playlistEntryId);
    // reason and error are the engine's own numbers.
    void noteFileEnd(int64_t playlistEntryId, int32_t reason, int32_t error);
    void noteLogMessage(const char *prefix, int32_t level, const char *text);
    void failUnplayableEntry();
    void notePlayingMayHaveChanged();
    QString errorText(int error) const;
    static void wakeupCallback(void *context);
    void releaseLibrary();
    // format is the engine's number for the value's type.
    template <typename T>
    T readProperty(const char *name, int32_t format, int32_t asyncId, T asyncAnswer);
    template <typename T>
    void writeProperty(const char *name, int32_t format, T value, int32_t asyncId);
    template <typename Signal> bool isConnected(Signal signal) const;

    // The player's own requests go out asynchronously, so that the main
    // thread never waits for the engine's core; done runs on the main thread
    // with the engine's code and, for a read, the engine's property record
    // (null for writes and commands, and for reads that failed). Each answers
    // at once with the code of sending: 0, or the engine's refusal (then done
    // never runs), -3 while not running.
    using ReplyHandler = std::function<void(int32_t error, const void *property)>;
    int32_t requestCommand(const MpvCommand &words, ReplyHandler done = {});
    int32_t requestRead(const char *name, int32_t format, ReplyHandler done);
    int32_t requestWrite(const char *name, int32_t format, const void *value,
                         ReplyHandler done = {});
    // Sets an option of the running engine from "name=value".
    int32_t requestOption(const QString &option, ReplyHandler done = {});
    // Answers one of those requests; false for an id that is not the player's.
    bool answerOwnRequest(uint64_t id, int32_t error, const void *property);
    // Reads the properties again and then runs then, unless another file has
    // been given to play meanwhile.
    void refreshThen(std::vector<std::pair<const char *, int32_t>> properties,
                     std::function<void()> then);
    // Keeps what a report or a read says of a value the window reads.
    void noteReportedValue(const char *name, int32_t format, const void *value);
    // A seek's target stops standing in for the engine's reported position.
    void releasePosition();
    // Whether reports of the property wait for a write of the player's own.
    bool isHeld(const char *name) const;
    // The file reached its end: decides whether anything of it played.
    void noteEndReached();
    void finishAtEnd();

    friend struct MpvPlayerTestAccess;
    // The engine's handle and the thread that reads its events, while it runs.
    std::unique_ptr<EngineSession> m_engine;
    int32_t m_lastError = 0;
    bool m_initialized = false;
    // The engine's own pitch-keeping speed filter is unsafe (see speedfilter.h).
    bool m_olderSpeedFilter = false;
    QStringList m_options;
    QStringList m_appliedOptions;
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
    // A read of the position the timer asked for and the engine has not
    // answered yet: a busy engine gets one at a time.
    bool m_positionReadPending = false;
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
    QStringList m_videoOutputs;
    QString m_servedVideoOutput;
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
