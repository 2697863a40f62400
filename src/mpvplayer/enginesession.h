#pragma once

#include "threadevent.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mpv/client.h>
#include <string>
#include <unordered_map>

// What the engine last reported of the values the window reads while it
// plays. The engine sends them as observed properties or as answers to
// asynchronous reads, so reading them never waits for its core; each is 0 or
// empty while unknown.
struct ReportedValues {
    int32_t positionMs = 0;
    int32_t durationMs = 0;
    int64_t volume = 0;
    int64_t videoWidth = 0;
    int64_t videoHeight = 0;
    int64_t frameCount = 0;
    double fps = 0.0;
    bool eofReached = false;
    QString fileFormat;
    QString engineVersion;
};

// The running engine as the player holds it: its handle, and the thread that
// turns its wake-ups into event runs on the main thread. Both are empty while
// the engine does not run.
struct EngineSession {
    mpv_handle *handle = nullptr;
    std::unique_ptr<EngineEventThread> eventThread;
    // Tests only: sees each event just before the player acts on it, on the
    // main thread, so that a test can act at the moment a report arrives.
    std::function<void(const mpv_event &event)> beforeEvent;

    // The player's own asynchronous requests carry ids from here up, above
    // every id a caller of the generic access can give (a positive int32),
    // and are answered by the handler kept under their id.
    static constexpr uint64_t FirstOwnRequest = uint64_t{1} << 32;
    uint64_t nextRequest = FirstOwnRequest;
    std::unordered_map<uint64_t, std::function<void(const mpv_event &reply)>> pendingReplies;

    ReportedValues reported;
    // Writes of a property still on their way to the engine, by name: a
    // report of that property meanwhile may predate the write, and the value
    // the player has taken for it (the pause, the volume, the seek target)
    // stands until the engine has taken the write.
    std::map<std::string, int32_t, std::less<>> writesInFlight;
    // A seek's target stands as the position until the engine has restarted
    // playback there: until then it reports where it stood before.
    bool holdPosition = false;
    // Counts the files given to play: an answer about one that has since
    // been replaced is dropped.
    uint64_t loadSerial = 0;
    // The speed last asked for, as a factor.
    double wantedSpeed = 1.0;
    // A load command the engine has not answered yet: the starts and ends it
    // reports meanwhile are those of files before it.
    bool loadPending = false;
};
