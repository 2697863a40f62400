// The event thread alone: wake-ups from many threads become handler runs on
// the main thread, and nothing runs once its owner is gone.
#include "threadevent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Stands in for the engine's queue: producers push and wake, the handler
// drains until empty, as the player does.
struct FakeQueue {
    std::mutex lock;
    std::vector<int> pending;

    void Push(int value)
    {
        std::lock_guard guard(lock);
        pending.push_back(value);
    }
    std::vector<int> Drain()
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
        for (int value : queue.Drain()) {
            ++seen[static_cast<size_t>(value)];
        }
    });

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i) {
                queue.Push(p * perProducer + i);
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
    QTest::qWait(50); // let any runs still queued execute
    EXPECT_TRUE(onMainThread);
    EXPECT_GE(runs, 1);
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i], 1) << "event " << i;
    }
}

TEST(ThreadEvent, RunPostedBeforeDestructionNeverReachesTheHandler)
{
    int runs = 0;
    {
        EngineEventThread events(false);
        events.setHandler([&](EngineEventThread *) { ++runs; });
        events.wakeUp();
        // Give the worker time to post, but do not let the main thread run it.
        QThread::msleep(50);
        events.setHandler(nullptr);
    }
    {
        EngineEventThread events(false);
        events.setHandler([&](EngineEventThread *) { ++runs; });
        events.wakeUp();
        QThread::msleep(50);
        // Destroyed with the handler still set: the run is withdrawn or finds
        // no owner.
    }
    QTest::qWait(100);
    EXPECT_EQ(runs, 0);
}

TEST(ThreadEvent, DestroyingWhileTheWorkerSleepsReturnsAndTheWorkerEnds)
{
    auto events = std::make_unique<EngineEventThread>(false);
    QPointer<EngineEventWorker> worker = events->worker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isRunning(); }));
    QThread::msleep(20); // asleep in its wait
    events.reset();      // must not block on the worker
    // The worker wakes, ends its cycle and frees itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker.isNull(); }, 5000));
}

TEST(ThreadEvent, CreatedSuspendedWaitsForStart)
{
    int runs = 0;
    EngineEventThread events(true);
    events.setHandler([&](EngineEventThread *) { ++runs; });
    events.wakeUp();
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
