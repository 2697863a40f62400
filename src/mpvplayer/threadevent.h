#pragma once

#include "autoresetevent.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>

class EngineEventThread;

// The worker behind EngineEventThread. It sleeps until the engine signals,
// then posts one run of deliverEvent to the main thread and sleeps again.
//
// The object lives on the main thread and is the context of every run it
// posts, so Qt withdraws runs that have not executed when it is deleted. It
// deletes itself (deleteLater) once its body has ended; runs that execute
// after its owner is gone find Owner cleared and do nothing.
class EngineEventWorker : public QThread {
    Q_OBJECT
public:
    static constexpr uint StackSize = 4 * 1024 * 1024;

    explicit EngineEventWorker(EngineEventThread *owner);
    ~EngineEventWorker() override;

    // Main thread: calls the owner's handler unless the owner is gone.
    void deliverEvent();

    // Any thread: wakes the body.
    void wake() { m_wakeUp.set(); }

    // Main thread: asks the body to end after its current cycle and forgets
    // the owner. Never waits.
    void requestTermination();

    // Waits for every worker whose owner no longer exists and deletes it. The
    // application calls this (through a post routine) when its event loop has
    // ended, so no worker outlives the process's objects.
    static void reapFinishedWorkers();

    EngineEventThread *owner() const { return m_owner; }

    // Tests only, before the worker starts: called on the worker's thread
    // right after each post and before it waits again, the place where a
    // reset of the wake-up would lose a signal given meanwhile. A test holds
    // the worker there while the posted run drains and a new signal arrives.
    void setAfterPostHook(std::function<void()> hook) { m_afterPost = std::move(hook); }

protected:
    void run() override;

private:
    AutoResetEvent m_wakeUp;
    std::atomic<bool> m_terminated{false};
    std::function<void()> m_afterPost;

    EngineEventThread *m_owner = nullptr;
};

// Turns engine wake-ups, which arrive on the engine's own threads, into calls
// of OnEvent on the main thread. Wakeup is the only member that may be called
// from another thread.
class EngineEventThread : public QObject {
    Q_OBJECT
public:
    // Creates the worker and starts it unless createSuspended is true.
    explicit EngineEventThread(bool createSuspended = false);

    // Requests the worker's end and returns without waiting for it.
    ~EngineEventThread() override;

    // Starts a worker that was created suspended.
    void start();

    // Any thread: makes the worker post one run of OnEvent. Harmless when a
    // wake-up is already pending.
    void wakeUp();

    EngineEventWorker *worker() const { return m_worker; }
    const std::function<void(EngineEventThread *sender)> &handler() const { return m_handler; }
    void setHandler(std::function<void(EngineEventThread *sender)> value)
    {
        m_handler = std::move(value);
    }

private:
    // Runs on the main thread with this object as the sender. Set it before
    // the engine can call Wakeup and clear it before destroying the object.
    std::function<void(EngineEventThread *sender)> m_handler;
    EngineEventWorker *m_worker = nullptr;
};
