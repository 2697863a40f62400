#include "threadevent.h"

#include "tsanhandover.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <vector>

namespace {

// Workers alive on the main thread's side. Touched only on the main thread.
std::vector<EngineEventWorker *> &liveWorkers()
{
    static std::vector<EngineEventWorker *> workers;
    return workers;
}

void reapAtExit()
{
    EngineEventWorker::reapFinishedWorkers();
}

} // namespace

EngineEventWorker::EngineEventWorker(EngineEventThread *owner) : m_owner(owner)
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

EngineEventWorker::~EngineEventWorker()
{
    // Reached through finished() and the event queue once the body is over.
    tsan::takeOver(this);
    auto &workers = liveWorkers();
    workers.erase(std::remove(workers.begin(), workers.end(), this), workers.end());
    m_owner = nullptr;
    // deleteLater runs only after finished(), so this returns at once; the
    // reaper deletes a worker directly and has waited for it first.
    wait();
}

void EngineEventWorker::deliverEvent()
{
    tsan::takeOver(this);
    if (m_owner && m_owner->handler()) {
        m_owner->handler()(m_owner);
    }
}

void EngineEventWorker::requestTermination()
{
    m_owner = nullptr;
    m_terminated.store(true, std::memory_order_release);
    m_wakeUp.set();
}

void EngineEventWorker::run()
{
    // The wait consumes the signal. It is not reset again after posting: the
    // posted run may already have drained the engine's queue on the main
    // thread, and a signal for an event queued since then would be lost,
    // leaving that event unhandled until some later event wakes us.
    do {
        m_wakeUp.wait();
        tsan::handOver(this);
        QMetaObject::invokeMethod(this, &EngineEventWorker::deliverEvent, Qt::QueuedConnection);
        if (m_afterPost) {
            m_afterPost();
        }
    } while (!m_terminated.load(std::memory_order_acquire));
    tsan::handOver(this);
}

void EngineEventWorker::reapFinishedWorkers()
{
    // Copy first: deleting a worker removes it from the list.
    const std::vector<EngineEventWorker *> workers = liveWorkers();
    for (EngineEventWorker *worker : workers) {
        if (worker->owner()) {
            continue; // still in use by a live owner
        }
        worker->requestTermination();
        worker->wait();
        delete worker;
    }
}

EngineEventThread::EngineEventThread(bool createSuspended) : m_worker(new EngineEventWorker(this))
{
    if (!createSuspended) {
        start();
    }
}

EngineEventThread::~EngineEventThread()
{
    if (m_worker) {
        if (!m_worker->isRunning() && !m_worker->isFinished()) {
            // A worker that never started has no body to end: free it now.
            delete m_worker;
        } else {
            m_worker->requestTermination();
        }
        m_worker = nullptr;
    }
}

void EngineEventThread::start()
{
    if (m_worker && !m_worker->isRunning()) {
        m_worker->start();
    }
}

void EngineEventThread::wakeUp()
{
    if (m_worker) {
        m_worker->wake();
    }
}
