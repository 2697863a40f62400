#pragma once

#include "autoresetevent.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>

class TMPVPlayerThreadEvent;

// The worker behind TMPVPlayerThreadEvent. It sleeps until the engine signals,
// then posts one run of DoEvent to the main thread and sleeps again.
//
// The object lives on the main thread and is the context of every run it
// posts, so Qt withdraws runs that have not executed when it is deleted. It
// deletes itself (deleteLater) once its body has ended; runs that execute
// after its owner is gone find Owner cleared and do nothing.
class TMPVPlayerCustomThreadEvent : public QThread {
    Q_OBJECT
public:
    static constexpr uint StackSize = 4 * 1024 * 1024;

    explicit TMPVPlayerCustomThreadEvent(TMPVPlayerThreadEvent *owner);
    ~TMPVPlayerCustomThreadEvent() override;

    // Main thread: calls the owner's handler unless the owner is gone.
    void DoEvent();

    // Any thread: wakes the body.
    void Signal() { Event.Set(); }

    // Main thread: asks the body to end after its current cycle and forgets
    // the owner. Never waits.
    void RequestTermination();

    // Waits for every worker whose owner no longer exists and deletes it. The
    // application calls this (through a post routine) when its event loop has
    // ended, so no worker outlives the process's objects.
    static void ReapFinishedWorkers();

    TMPVPlayerThreadEvent *Owner = nullptr;

protected:
    void run() override;

private:
    AutoResetEvent Event;
    std::atomic<bool> m_terminated{false};
};

// Turns engine wake-ups, which arrive on the engine's own threads, into calls
// of OnEvent on the main thread. Wakeup is the only member that may be called
// from another thread.
class TMPVPlayerThreadEvent : public QObject {
    Q_OBJECT
public:
    // Creates the worker and starts it unless createSuspended is true.
    explicit TMPVPlayerThreadEvent(bool createSuspended = false);

    // Requests the worker's end and returns without waiting for it.
    ~TMPVPlayerThreadEvent() override;

    // Starts a worker that was created suspended.
    void Start();

    // Any thread: makes the worker post one run of OnEvent. Harmless when a
    // wake-up is already pending.
    void Wakeup();

    // Runs on the main thread with this object as the sender. Set it before
    // the engine can call Wakeup and clear it before destroying the object.
    std::function<void(TMPVPlayerThreadEvent *sender)> OnEvent;

    TMPVPlayerCustomThreadEvent *Thread = nullptr;
};
