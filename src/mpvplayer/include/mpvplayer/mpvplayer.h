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

class TMPVPlayerThreadEvent;

enum TMPVPlayerRenderMode : int32_t { rmEmbedding = 0, rmOpenGL = 1, rmSDL2 = 2 };

enum TMPVPlayerLogLevel : int32_t {
    llNo = 0,
    llFatal,
    llError,
    llWarn,
    llInfo,
    llStatus,
    llV,
    llDebug,
    llTrace
};

// One word of an engine command: a number, a single character or a text.
using MPVCommandWord = std::variant<int32_t, QChar, QString>;
using MPVCommand = std::vector<MPVCommandWord>;

// A panel that plays media through one libmpv engine instance.
//
// The engine library is loaded when the panel is constructed; the engine
// itself starts on the first Play and stops when the panel is destroyed or the
// engine shuts itself down. Every operation runs on the main thread. While the
// engine is not running, operations that need it do nothing and answer false,
// 0, 0.0 or an empty text; only Play starts it.
class TMPVPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TMPVPlayer(QWidget *parent = nullptr);
    ~TMPVPlayer() override;

    // Read when the engine starts; changing them while it runs changes nothing
    // until the next start.
    bool AutoStartPlayback = true; // false: the engine starts paused
    bool AutoLoadSubtitle = false; // false: "sub=no"
    bool KeepAspect = true;        // false: "no-keepaspect"
    TMPVPlayerLogLevel LogLevel = llStatus;

    TMPVPlayerRenderMode RendererMode() const { return m_rendererMode; }
    // Ignored while the engine runs, so shutdown tears down what start-up built.
    void SetRendererMode(TMPVPlayerRenderMode mode);

    // The last result code of the binding or of an engine call (libmpv's codes).
    int32_t LastError() const { return m_lastError; }
    // True while the engine is started.
    bool Initialized() const { return m_initialized; }
    mpv_handle *MPVHandle() const { return m_handle; }
    TMPVPlayerThreadEvent *EventThread() const { return m_eventThread.get(); }
    // The path or URL last given to Play; empty once the engine stops.
    const QString &FileName() const { return m_fileName; }
    // The engine library file handed to the binding.
    const QString &LibraryFileName() const { return m_libraryFileName; }
    // Position (ms) to seek to once the file is loaded.
    int32_t StartPosition() const { return m_startPosition; }
    // The start-up options, sorted, without the per-start flag options.
    QStringList Options() const { return m_options; }
    // The engine option texts the last start-up applied, in order.
    const QStringList &AppliedOptions() const { return m_appliedOptions; }

    // Asks the binding whether the engine can be used (loading, trying and
    // unloading the library when it is not loaded yet).
    bool IsLibraryAvailable();

    // --- Generic helpers. AsyncId > 0 makes a request asynchronous; its answer
    // comes back through the reply events with that id.

    // Runs a command. Answers -4 for no words (LastError untouched) and -3 when
    // the engine is not running.
    int32_t SendCommand(const MPVCommand &words, int32_t AsyncId = 0);
    // Sets an engine option from "name=value" or "name" (empty value). Acts
    // whenever an engine handle exists, start-up included.
    void ApplyOption(const QString &option);
    bool GetPropertyFlag(const char *name, int32_t AsyncId = 0);
    void SetPropertyFlag(const char *name, bool value, int32_t AsyncId = 0);
    double GetPropertyDouble(const char *name, int32_t AsyncId = 0);
    void SetPropertyDouble(const char *name, double value, int32_t AsyncId = 0);
    int64_t GetPropertyInt64(const char *name, int32_t AsyncId = 0);
    void SetPropertyInt64(const char *name, int64_t value, int32_t AsyncId = 0);
    // The property as text; empty when not running or unreadable. Leaves
    // LastError alone.
    QString GetPropertyString(const char *name);
    // Writes "pause" and raises OnPause or OnPlay, whether or not it ran.
    void SetPaused(bool pause);

    // --- Playback.

    // Starts the engine if needed and loads the file or URL, replacing what
    // plays; startMs is applied once the file is loaded.
    void Play(const QString &file, int32_t startMs = 0);
    // Toggles pause and clears any A-B loop.
    void Pause();
    // Ends a pause (always when force is true), rewinding a file at its end.
    void Resume(bool force);
    // Pauses, goes back to 0 and raises OnStop.
    void Stop();
    bool IsPaused();
    // True while not paused, and so while the engine is not running.
    bool IsPlaying();
    int32_t GetDurationMs();
    int32_t GetPositionMs();
    void SetPositionMs(int32_t ms);
    // Goes to ms (absolute) or moves by ms from the current position.
    void Seek(int32_t ms, bool absolute);
    // start = end = 0 clears the loop; count <= 0 loops without end.
    void SetABLoop(int32_t startMs, int32_t endMs, int32_t count);
    void SetSpeed(uint16_t percent);
    uint8_t GetVolume();
    void SetVolume(uint8_t volume);
    // kind 0 video, 1 audio, 2 subtitle; other kinds do nothing.
    void SelectTrack(int32_t kind, int32_t id);
    void AddTrack(int32_t kind, const QString &file);
    int64_t GetVideoWidth();
    int64_t GetVideoHeight();
    int64_t GetFrameCount();
    double GetFps();
    // Replaces the engine's video filter chain with the presets whose bits
    // (0 to 15) are set; 0 removes every filter. Answers the engine's code and
    // keeps it in LastError; a refused chain changes nothing. While the engine
    // is not running the mask is kept and applied when it starts (answer 0).
    int32_t setFilters(uint32_t mask);
    // The mask the engine's chain was built from, or gets at its next start.
    uint32_t filters() const { return m_filterMask; }
    // Saves the current frame to file (the extension picks the format). Mode
    // 0 includes subtitles, 2 takes the window as shown, any other value the
    // video frame alone. Answers the engine's code (-3 while not running),
    // also kept in LastError; 0 means the file was written.
    int32_t takeScreenshot(const QString &file, int32_t mode);

    // --- Track list.

    const TMPVPlayerTrackList &TrackList() const { return m_trackList; }
    // Re-reads the engine's "track-list"; a failed read keeps the old list.
    void UpdateTrackList();
    // The highest index, -1 when the list is empty.
    int32_t LastTrackIndex() const;
    // "Video", "Audio", "Subtitle" or "Unknown".
    QString GetTrackKindName(int32_t index) const;
    // The title, or "Default" when it has none.
    QString GetTrackTitle(int32_t index) const;
    void SelectTrackByIndex(int32_t index);
    // The engine ids of the audio and subtitle tracks in use, 0 when none is
    // (or the engine is not running), as the engine last reported them.
    int32_t selectedAudioId() const { return m_selectedAudioId; }
    int32_t selectedSubtitleId() const { return m_selectedSubtitleId; }

    // The text passed to the engine's log request for a level.
    static QString LogLevelName(TMPVPlayerLogLevel level);

signals:
    void OnStartFile(QObject *ASender);
    void OnEndFile(QObject *ASender, int32_t AParam);
    void OnFileLoaded(QObject *ASender);
    void OnVideoReconfig(QObject *ASender);
    void OnAudioReconfig(QObject *ASender);
    void OnSeek(QObject *ASender, int32_t AParam);
    void OnPlaybackRestart(QObject *ASender);
    void OnPlay(QObject *ASender);
    void OnStop(QObject *ASender);
    void OnPause(QObject *ASender);
    void OnTimeChanged(QObject *ASender, int32_t AParam);
    void OnBuffering(QObject *ASender, int32_t AParam);
    void OnLogMessage(QObject *ASender, const QString &APrefix, const QString &ALevel,
                      const QString &AText);
    // The data pointers point into the engine's event memory: valid only
    // during the call.
    void OnGetReplyEvent(QObject *ASender, int32_t reply_userdata, int32_t error_code,
                         mpv_event_property *event_property);
    void OnSetReplyEvent(QObject *ASender, int32_t reply_userdata, int32_t error_code);
    void OnCommandReplyEvent(QObject *ASender, int32_t reply_userdata, int32_t error_code,
                             mpv_event_command *event_command);
    // Pointer moves over the video area, in the panel's coordinates.
    void OnMouseMove(QObject *ASender, Qt::KeyboardModifiers AShift, int X, int Y);
    // The engine switched its audio or subtitle track (its own choice at
    // load time, a key, a select call); 0 means off.
    void selectedTracksChanged(int32_t audioId, int32_t subtitleId);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartEngine();
    void StopEngine();
    bool PrepareEmbedding();
    QStringList StartupOptions() const;
    void HandleEngineEvents(QObject *sender);
    void HandlePropertyChange(QObject *sender, const mpv_event_property &property);
    void PositionTimerTick();
    void PositionMayHaveMoved();
    static void WakeupCallback(void *context);
    void ReleaseLibrary();
    template <typename T>
    T ReadProperty(const char *name, mpv_format format, int32_t AsyncId, T asyncAnswer);
    template <typename T>
    void WriteProperty(const char *name, mpv_format format, T value, int32_t AsyncId);
    template <typename Signal> bool IsAssigned(Signal signal) const;

    mpv_handle *m_handle = nullptr;
    int32_t m_lastError = 0;
    bool m_initialized = false;
    QStringList m_options;
    QStringList m_appliedOptions;
    std::unique_ptr<TMPVPlayerThreadEvent> m_eventThread;
    TMPVPlayerTrackList m_trackList;
    int32_t m_startPosition = 0;
    QString m_fileName;
    QString m_libraryFileName;
    // Whether this player counts among the binding's users (see AcquireLibMPV).
    bool m_holdsLibrary = false;
    QTimer m_positionTimer;
    int32_t m_lastPosition = -1;
    // What the engine last said of its pause, and whether anything may have
    // moved the position since the timer last read it.
    bool m_enginePaused = false;
    bool m_positionMayHaveMoved = true;
    // The timer runs from the first file loaded until the engine stops, but
    // sleeps while a paused engine stands still.
    bool m_positionTracking = false;
    TMPVPlayerRenderMode m_rendererMode = rmEmbedding;
    uint32_t m_filterMask = 0;
    int32_t m_selectedAudioId = 0;
    int32_t m_selectedSubtitleId = 0;
    // render: the OpenGL or SDL renderer while the engine runs in that mode.
    std::unique_ptr<QObject> m_renderer;
};
