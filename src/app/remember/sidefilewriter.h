#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// Writes files on a thread of its own, so that the window never waits on the
// disk: replacing a file in one step ends in a flush to disk, which took up
// to 85 ms on an idle machine and longer on a busy one. Of the writes waiting
// for one path only the newest is made. One per process, started at its first
// write, after QApplication; it finishes what waits before the process ends.
class SideFileWriter {
public:
    static SideFileWriter &instance();
    ~SideFileWriter();
    SideFileWriter(const SideFileWriter &) = delete;
    SideFileWriter &operator=(const SideFileWriter &) = delete;

    // Queues bytes for path; failureLead heads the warning printed when the
    // write fails ("The recent files are not saved.").
    void post(const QString &path, const QByteArray &bytes, const char *failureLead);
    // Returns once every write queued before the call is made.
    void finish();

private:
    SideFileWriter() = default;
    void run();

    struct Pending {
        QByteArray bytes;
        const char *failureLead = nullptr;
    };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<QString, Pending> m_pending;
    bool m_writing = false;
    bool m_ending = false;
    std::thread m_thread;
};
