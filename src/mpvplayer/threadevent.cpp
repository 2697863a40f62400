#include "threadevent.h"

#include "tsanhandover.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <vector>

namespace {

// Workers alive on the main thread's side. Touched only on the main thread.
std::vector<TMPVPlayerCustomThreadEvent *> &liveWorkers()
{
    static std::vector<TMPVPlayerCustomThreadEvent *> workers;
    return workers;
}

void reapAtExit()
{
    TMPVPlayerCustomThreadEvent::ReapFinishedWorkers();
}

} // namespace

TMPVPlayerCustomThreadEvent::TMPVPlayerCustomThreadEvent(TMPVPlayerThreadEvent *owner)
    : Owner(owner)
{
    setStackSize(StackSize);
    // Free on terminate: the object goes once its body has ended.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    static bool reaperInstalled = false;
    if (!reaperInstalled) {
        qAddPostRoutine(reapAtExit);
        reaperInstalled = true;
    }
    liveWorkers().push_back(this);
}

TMPVPlayerCustomThreadEvent::~TMPVPlayerCustomThreadEvent()
{
    // Reached through finished() and the event queue once the body is over.
    tsan::takeOver(this);
    auto &workers = liveWorkers();
    workers.erase(std::remove(workers.begin(), workers.end(), this), workers.end());
    Owner = nullptr;
    // deleteLater runs only after finished(), so this returns at once; the
    // reaper deletes a worker directly and has waited for it first.
    wait();
}

void TMPVPlayerCustomThreadEvent::DoEvent()
{
    tsan::takeOver(this);
    if (Owner && Owner->OnEvent) {
        Owner->OnEvent(Owner);
    }
}

void TMPVPlayerCustomThreadEvent::RequestTermination()
{
    Owner = nullptr;
    m_terminated.store(true, std::memory_order_release);
    Event.Set();
}

void TMPVPlayerCustomThreadEvent::run()
{
    // The wait consumes the signal. It is not reset again after posting: the
    // posted run may already have drained the engine's queue on the main
    // thread, and a signal for an event queued since then would be lost,
    // leaving that event unhandled until some later event wakes us.
    do {
        Event.Wait();
        tsan::handOver(this);
        QMetaObject::invokeMethod(this, &TMPVPlayerCustomThreadEvent::DoEvent,
                                  Qt::QueuedConnection);
    } while (!m_terminated.load(std::memory_order_acquire));
    tsan::handOver(this);
}

void TMPVPlayerCustomThreadEvent::ReapFinishedWorkers()
{
    // Copy first: deleting a worker removes it from the list.
    const std::vector<TMPVPlayerCustomThreadEvent *> workers = liveWorkers();
    for (TMPVPlayerCustomThreadEvent *worker : workers) {
        if (worker->Owner) {
            continue; // still in use by a live owner
        }
        worker->RequestTermination();
        worker->wait();
        delete worker;
    }
}

TMPVPlayerThreadEvent::TMPVPlayerThreadEvent(bool createSuspended)
    : Thread(new TMPVPlayerCustomThreadEvent(this))
{
    if (!createSuspended) {
        Start();
    }
}

TMPVPlayerThreadEvent::~TMPVPlayerThreadEvent()
{
    if (Thread) {
        if (!Thread->isRunning() && !Thread->isFinished()) {
            // A worker that never started has no body to end: free it now.
            delete Thread;
        } else {
            Thread->RequestTermination();
        }
        Thread = nullptr;
    }
}

void TMPVPlayerThreadEvent::Start()
{
    if (Thread && !Thread->isRunning()) {
        Thread->start();
    }
}

void TMPVPlayerThreadEvent::Wakeup()
{
    if (Thread) {
        Thread->Signal();
    }
}
