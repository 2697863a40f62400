// The event thread alone: wake-ups from many threads become handler runs on
// the main thread, and nothing runs once its owner is gone.
#include "threadevent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Stands in for the engine's queue: producers push and wake, the handler
// drains until empty, as the player does.
struct FakeQueue {
    std::mutex lock;
    std::vector<int> pending;

    void push(int value)
    {
        std::lock_guard guard(lock);
        pending.push_back(value);
    }
    std::vector<int> drain()
    {
        std::lock_guard guard(lock);
        return std::exchange(pending, {});
    }
};

} // namespace

TEST(ThreadEvent, BurstFromManyThreadsIsHandledExactlyOnce)
{
    constexpr int producers = 6;
    constexpr int perProducer = 2000;
    FakeQueue queue;
    std::vector<int> seen(producers * perProducer, 0);
    int runs = 0;
    bool onMainThread = true;

    EngineEventThread events(false);
    events.setHandler([&](EngineEventThread *sender) {
        ++runs;
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        EXPECT_EQ(sender, &events);
        for (int value : queue.drain()) {
            ++seen[static_cast<size_t>(value)];
        }
    });

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i) {
                queue.push(p * perProducer + i);
                events.wakeUp();
            }
        });
    }
    // The main thread is busy while the burst arrives.
    for (std::thread &thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard guard(queue.lock);
        return queue.pending.empty();
    }));
    // A fixed time on purpose: runs still queued execute now, and none of them
    // may hand an event over a second time.
    QTest::qWait(50);
    EXPECT_TRUE(onMainThread);
    EXPECT_GE(runs, 1);
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i], 1) << "event " << i;
    }
}

// The lost wake-up: the worker consumes the signal as it wakes and must not
// reset it after posting. The posted run may drain the queue before the
// worker waits again, and a producer that signals in between must bring one
// more run, or its event waits until some later event wakes the worker.
TEST(ThreadEvent, AWakeUpGivenWhileTheRunDrainsIsNotLost)
{
    FakeQueue queue;
    std::vector<int> seen;
    EngineEventThread events(true);
    events.setHandler([&](EngineEventThread *) {
        for (int value : queue.drain()) {
            seen.push_back(value);
        }
    });
    // Holds the worker after its first post, before it waits again. Shared:
    // the worker outlives this test by its last cycle.
    struct Hold {
        std::atomic<int> posts{0};
        std::atomic<bool> held{false};
        QSemaphore release;
    };
    const auto hold = std::make_shared<Hold>();
    events.worker()->setAfterPostHook([hold] {
        if (hold->posts.fetch_add(1) == 0) {
            hold->held = true;
            hold->release.tryAcquire(1, 10000);
        }
    });
    events.start();
    queue.push(1);
    events.wakeUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold->held.load(); }));
    // The posted run drains the queue while the worker stands between its post
    // and its next wait; then the producer signals again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == std::vector<int>{1}; }));
    queue.push(2);
    events.wakeUp();
    hold->release.release();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return seen == std::vector<int>{1, 2};
        },
        5000))
        << "the second event was never handed over";
    EXPECT_EQ(hold->posts.load(), 2);
}

TEST(ThreadEvent, RunPostedBeforeDestructionNeverReachesTheHandler)
{
    int runs = 0;
    // Waits, without running the main thread's queue, until the worker has
    // posted its run. Shared: the worker outlives this test by its last cycle.
    const auto postedRun = [&](EngineEventThread &events) {
        const auto posted = std::make_shared<QSemaphore>();
        events.worker()->setAfterPostHook([posted] { posted->release(); });
        events.setHandler([&](EngineEventThread *) { ++runs; });
        events.start();
        events.wakeUp();
        return posted->tryAcquire(1, 5000);
    };
    {
        EngineEventThread events(true);
        ASSERT_TRUE(postedRun(events));
        events.setHandler(nullptr);
    }
    {
        EngineEventThread events(true);
        ASSERT_TRUE(postedRun(events));
        // Destroyed with the handler still set: the run is withdrawn or finds
        // no owner.
    }
    // A fixed time on purpose: it checks that no run reaches a handler.
    QTest::qWait(100);
    EXPECT_EQ(runs, 0);
}

TEST(ThreadEvent, DestroyingWhileTheWorkerSleepsReturnsAndTheWorkerEnds)
{
    auto events = std::make_unique<EngineEventThread>(false);
    QPointer<EngineEventWorker> worker = events->worker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isRunning(); }));
    // Most likely asleep in its wait by now; the destruction must not block on
    // the worker wherever it stands, so no condition is waited for here.
    QThread::msleep(20);
    events.reset(); // must not block on the worker
    // The worker wakes, ends its cycle and frees itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker.isNull(); }, 5000));
}

TEST(ThreadEvent, CreatedSuspendedWaitsForStart)
{
    int runs = 0;
    EngineEventThread events(true);
    events.setHandler([&](EngineEventThread *) { ++runs; });
    events.wakeUp();
    // A fixed time on purpose: it checks that nothing runs before the start.
    QTest::qWait(50);
    EXPECT_FALSE(events.worker()->isRunning());
    EXPECT_EQ(runs, 0);
    events.start();
    // The wake-up given before the start is not lost.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
}

TEST(ThreadEvent, WorkerHasItsStack)
{
    EngineEventThread events(true);
    EXPECT_EQ(events.worker()->stackSize(), 4u * 1024 * 1024);
}
