/*
 * Hands writes from callers to one background thread through a map keyed by path. The mutex guards
 * the map and both flags; m_wake tells the thread of work or of the end, m_idle tells finish()
 * that a write is done.
 */
#include "remember/sidefilewriter.h"

#include "remember/sidefiles.h"

SideFileWriter &SideFileWriter::instance()
{
    static SideFileWriter writer;
    return writer;
}

SideFileWriter::~SideFileWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SideFileWriter::post(const QString &path, const QByteArray &bytes, const char *failureLead)
{
    {
        const std::lock_guard lock(m_mutex);
        // Overwrites an entry still waiting for this path. Only the failureLead pointer is kept,
        // so its text must outlive the write.
        m_pending[path] = Pending{bytes, failureLead};
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    m_wake.notify_all();
}

void SideFileWriter::finish()
{
    std::unique_lock lock(m_mutex);
    // The entry leaves the map before its write starts, so an empty map alone does not mean done.
    m_idle.wait(lock, [this] { return m_pending.empty() && !m_writing; });
}

void SideFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_ending || !m_pending.empty(); });
        // Checked before m_ending matters, so entries still waiting at the end are written first.
        if (m_pending.empty()) {
            return; // ending, and nothing left to write
        }
        auto next = m_pending.begin();
        const QString path = next->first;
        const Pending pending = next->second;
        m_pending.erase(next);
        m_writing = true;
        // Unlocked during the disk work, so post() can queue meanwhile.
        lock.unlock();
        const QString problem = sidefiles::writeNow(path, pending.bytes);
        if (!problem.isEmpty()) {
            qWarning("%s %s", pending.failureLead, qUtf8Printable(problem));
        }
        lock.lock();
        m_writing = false;
        m_idle.notify_all();
    }
}
