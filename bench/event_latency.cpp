// How quickly the player hands engine replies to the main thread, and how long
// a flood of them keeps that thread from doing anything else.
//
//   event_latency FILE [COMMANDS [BURST]]      (defaults 2000 and 10000)
//
// While FILE plays in a shown panel:
// 1. sends COMMANDS asynchronous "ignore" commands one at a time, each a few
//    milliseconds after the previous reply, and times send-to-reply on the
//    main thread. A reply that never comes (a lost wake-up) shows as a stall:
//    after 2 s the next command is sent anyway, which drains the queue.
// 2. queues BURST commands in one loop while a 10 ms timer notes the largest
//    gap between its ticks until every accepted command has its reply. The
//    engine refuses requests once its event queue is full; the refusals are
//    reported, and the burst is then repeated with a count it accepts.
//
// Prints the figures and exits 0 whether or not the targets are met; 1 only
// when the measurement itself cannot run.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mpv/client.h>
#include <mpvplayer/mpvplayer.h>
#include <vector>

namespace {

constexpr int SpacingMs = 3;
constexpr int StallMs = 2000;
constexpr int TickMs = 10;
constexpr double GapTargetMs = 100.0;
constexpr int BurstTimeoutMs = 60000;

double percentile(std::vector<qint64> values, double fraction)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(fraction * double(values.size())));
    return double(values[std::clamp<size_t>(rank, 1, values.size()) - 1]) / 1e6;
}

const char *errorName(int32_t code)
{
    return code == MPV_ERROR_EVENT_QUEUE_FULL ? "event queue full" : "other error";
}

class EventLatencyBench : public QObject {
    Q_OBJECT
public:
    EventLatencyBench(MpvPlayer *player, int commands, int burst, QObject *parent = nullptr)
        : QObject(parent), m_player(player), m_commands(commands), m_burst(burst)
    {
        connect(m_player, &MpvPlayer::commandReplied, this, &EventLatencyBench::commandReply);
        m_stallTimer.setSingleShot(true);
        m_stallTimer.setInterval(StallMs);
        connect(&m_stallTimer, &QTimer::timeout, this, &EventLatencyBench::stalled);
        m_tickTimer.setTimerType(Qt::PreciseTimer);
        m_tickTimer.setInterval(TickMs);
        connect(&m_tickTimer, &QTimer::timeout, this, &EventLatencyBench::tick);
        m_clock.start();
    }

    void start()
    {
        std::printf("Reply latency: %d \"ignore\" commands, one at a time, %d ms apart, while "
                    "the file plays\n",
                    m_commands, SpacingMs);
        sendOne();
    }

private:
    enum class Phase { Single, Burst, Done };

    void sendOne()
    {
        if (int(m_latencies.size()) + m_stalls + m_refusedSingles >= m_commands) {
            reportSingles();
            startBurst(m_burst);
            return;
        }
        m_pendingId = m_nextId++;
        m_sentAt = m_clock.nsecsElapsed();
        if (m_player->sendCommand({QStringLiteral("ignore")}, m_pendingId) != 0) {
            ++m_refusedSingles;
            m_pendingId = 0;
            QTimer::singleShot(SpacingMs, this, &EventLatencyBench::sendOne);
            return;
        }
        m_stallTimer.start();
    }

    void stalled()
    {
        ++m_stalls;
        m_pendingId = 0; // a late reply still arrives, but no longer counts
        sendOne();
    }

    void commandReply(int id, int error)
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (error != 0) {
            ++m_replyErrors;
        }
        if (m_phase == Phase::Single && id == m_pendingId) {
            m_stallTimer.stop();
            m_latencies.push_back(now - m_sentAt);
            m_pendingId = 0;
            QTimer::singleShot(SpacingMs, this, &EventLatencyBench::sendOne);
        } else if (m_phase == Phase::Burst && id >= m_burstFirstId &&
                   id < m_burstFirstId + m_burstCount) {
            if (++m_burstReplies == m_burstAccepted) {
                m_allRepliedAt = now;
            }
        }
    }

    void reportSingles()
    {
        std::printf("  replies %zu, median %.3f ms, p99 %.3f ms, max %.3f ms\n", m_latencies.size(),
                    percentile(m_latencies, 0.5), percentile(m_latencies, 0.99),
                    percentile(m_latencies, 1.0));
        std::printf("  stalls (no reply within %d ms) %d, refused sends %d, error replies %d\n",
                    StallMs, m_stalls, m_refusedSingles, m_replyErrors);
        std::fflush(stdout);
    }

    void startBurst(int count)
    {
        m_phase = Phase::Burst;
        m_burstCount = count;
        m_burstFirstId = m_nextId;
        m_nextId += count;
        m_burstAccepted = 0;
        m_burstReplies = 0;
        m_allRepliedAt = -1;
        m_firstRefusal = -1;
        m_firstRefusalCode = 0;
        m_largestGap = 0;
        m_lastTick = -1;
        m_burstQueued = false;
        m_tickTimer.start();
        // Let the timer settle into its rhythm before the flood.
        QTimer::singleShot(5 * TickMs, this, &EventLatencyBench::queueBurst);
    }

    void queueBurst()
    {
        m_burstStart = m_clock.nsecsElapsed();
        for (int i = 0; i < m_burstCount; ++i) {
            const int32_t code =
                m_player->sendCommand({QStringLiteral("ignore")}, m_burstFirstId + i);
            if (code == 0) {
                ++m_burstAccepted;
            } else if (m_firstRefusal < 0) {
                m_firstRefusal = i;
                m_firstRefusalCode = code;
            }
        }
        m_burstQueuedAt = m_clock.nsecsElapsed();
        m_burstQueued = true;
        if (m_burstReplies >= m_burstAccepted && m_allRepliedAt < 0) {
            m_allRepliedAt = m_burstQueuedAt;
        }
    }

    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (m_lastTick >= 0) {
            m_largestGap = std::max(m_largestGap, now - m_lastTick);
        }
        m_lastTick = now;
        // The tick after the last reply closes the gap the replies may have
        // caused, so it is the one that ends the burst.
        const bool replied = m_burstQueued && m_allRepliedAt >= 0;
        const bool timedOut = m_burstQueued && now - m_burstStart > BurstTimeoutMs * 1000000LL;
        if (replied || timedOut) {
            m_tickTimer.stop();
            reportBurst(timedOut && !replied);
        }
    }

    void reportBurst(bool timedOut)
    {
        std::printf("Burst: %d \"ignore\" commands queued in one loop on the main thread\n",
                    m_burstCount);
        std::printf("  accepted %d, refused %d", m_burstAccepted, m_burstCount - m_burstAccepted);
        if (m_firstRefusal >= 0) {
            std::printf(" (first refusal at command %d: error %d, %s)", m_firstRefusal + 1,
                        m_firstRefusalCode, errorName(m_firstRefusalCode));
        }
        std::printf("\n  queueing loop %.1f ms; ", double(m_burstQueuedAt - m_burstStart) / 1e6);
        if (timedOut) {
            std::printf("only %d of %d replies within %d s\n", m_burstReplies, m_burstAccepted,
                        BurstTimeoutMs / 1000);
        } else {
            std::printf("all %d replies %.1f ms after the loop began\n", m_burstAccepted,
                        double(m_allRepliedAt - m_burstStart) / 1e6);
        }
        const double gapMs = double(m_largestGap) / 1e6;
        std::printf("  largest gap between %d ms timer ticks: %.1f ms (target <= %.0f ms: %s)\n",
                    TickMs, gapMs, GapTargetMs, gapMs <= GapTargetMs ? "PASS" : "FAIL");
        std::fflush(stdout);

        // Once the engine refused part of the flood, measure again with a count
        // it takes whole, so the gap belongs to a burst that was fully served.
        const int accepted = m_burstAccepted;
        if (!m_retried && accepted < m_burstCount && accepted > 0) {
            m_retried = true;
            const int count = std::max(1, accepted / 100 * 100 - 100);
            std::printf("The engine accepted %d of %d; repeating the burst with %d commands\n",
                        accepted, m_burstCount, count);
            startBurst(count);
            return;
        }
        m_phase = Phase::Done;
        // The engine may still be answering the refused flood's neighbours:
        // leave after the event loop has had a moment.
        QTimer::singleShot(200, qApp, &QApplication::quit);
    }

    MpvPlayer *m_player;
    const int m_commands;
    const int m_burst;
    Phase m_phase = Phase::Single;
    QElapsedTimer m_clock;
    int32_t m_nextId = 1;

    QTimer m_stallTimer;
    int32_t m_pendingId = 0;
    qint64 m_sentAt = 0;
    std::vector<qint64> m_latencies;
    int m_stalls = 0;
    int m_refusedSingles = 0;
    int m_replyErrors = 0;

    QTimer m_tickTimer;
    bool m_retried = false;
    int m_burstCount = 0;
    int32_t m_burstFirstId = 0;
    int m_burstAccepted = 0;
    int m_burstReplies = 0;
    int m_firstRefusal = -1;
    int32_t m_firstRefusalCode = 0;
    bool m_burstQueued = false;
    qint64 m_burstStart = 0;
    qint64 m_burstQueuedAt = 0;
    qint64 m_allRepliedAt = -1;
    qint64 m_lastTick = -1;
    qint64 m_largestGap = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2 || args.size() > 4) {
        std::fputs("usage: event_latency FILE [COMMANDS [BURST]]\n", stderr);
        return 2;
    }
    const int commands = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 2000;
    const int burst = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 10000;

    MpvPlayer player;
    player.setWindowTitle(QStringLiteral("event_latency"));
    player.setGeometry(100, 100, 640, 360);
    player.show();
    EventLatencyBench bench(&player, commands, burst);

    bool started = false;
    QObject::connect(&player, &MpvPlayer::fileLoaded, &bench, [&bench, &started] {
        if (!started) {
            started = true;
            // Measure steady playback, not the first frames' set-up.
            QTimer::singleShot(1000, &bench, &EventLatencyBench::start);
        }
    });
    QTimer::singleShot(0, &player, [&player, &args] {
        player.play(args.at(1));
        if (!player.isInitialized()) {
            std::printf("The engine did not start (error %d)\n", player.lastError());
            QApplication::exit(1);
        }
    });
    QTimer::singleShot(30000, &player, [&started] {
        if (!started) {
            std::puts("The file did not load within 30 s");
            QApplication::exit(1);
        }
    });
    return QApplication::exec();
}

#include "event_latency.moc"
