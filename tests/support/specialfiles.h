#pragma once

// Files that are not regular files, made by a test: a named pipe, with a way
// to free whoever waits on it (a reader waits in open() until some writer
// comes, for ever if none does), and a socket.
#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// A listening socket's file, as a program that serves one leaves it; the
// descriptor is closed again, the file stays.
inline bool makeSocketFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    qstrcpy(address.sun_path, name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return bound;
}

class NamedPipe {
public:
    explicit NamedPipe(const QString &path)
        : m_path(path), m_made(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
    {}
    bool made() const { return m_made; }
    const QString &path() const { return m_path; }

    // A writer that comes and goes at once: a reader waiting in open() gets
    // its end and then reads that nothing follows. False when no reader held
    // the pipe, which a non-blocking writer's open() tells by failing.
    bool releaseReaders() const
    {
        const int fd =
            ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        return true;
    }

private:
    QString m_path;
    bool m_made = false;
};

// Frees the pipe's readers if the test has not said done() within the time
// given, so that a program that waits on the pipe fails the test instead of
// hanging it.
class PipeRescue {
public:
    PipeRescue(const NamedPipe &pipe, std::chrono::milliseconds after)
        : m_thread([this, &pipe, after] {
              std::unique_lock lock(m_mutex);
              if (!m_woken.wait_for(lock, after, [this] { return m_done; })) {
                  m_fired = pipe.releaseReaders();
              }
          })
    {}
    ~PipeRescue() { done(); }
    PipeRescue(const PipeRescue &) = delete;
    PipeRescue &operator=(const PipeRescue &) = delete;

    // Ends the watch; true when the readers had to be freed.
    bool done()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_woken.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};
