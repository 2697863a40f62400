#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class QThread;

namespace videotools {

// Copies the playing file for "Save as" on a thread of its own, so that a
// large file neither freezes the window nor leaves half a copy behind: the
// bytes go to a temporary file beside the target, which replaces the target
// only once every byte is written. A cancelled or failed copy leaves no
// partial file and any file that was at the target untouched.
class FileCopier : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Copied, Cancelled, Failed };
    Q_ENUM(Outcome)

    explicit FileCopier(QObject *parent = nullptr);
    // Cancels a running copy and waits for its thread.
    ~FileCopier() override;

    // Why source cannot be copied at all, or empty: nothing given, a stream
    // URL (only local files can be saved), or something other than a regular
    // file (a device gives bytes without end, a named pipe waits for a writer).
    // Answers without opening source, so it can be asked before a target is.
    static QString sourceRefusal(const QString &source);

    // Why a copy of source onto target must not start, or empty: any
    // sourceRefusal, an empty target, or a target that is the source itself.
    static QString refusal(const QString &source, const QString &target);

    // Starts copying. False when refused or while a copy runs; errorString()
    // then says why and finished() is not emitted.
    bool start(const QString &source, const QString &target);
    // Asks a running copy to stop; it then finishes as Cancelled. Safe from
    // any thread.
    void cancel();
    bool isRunning() const;
    QString errorString() const { return m_errorString; }

signals:
    // Emitted on the copying thread after each block; total is the source's
    // size when the copy began.
    void progressChanged(qint64 copied, qint64 total);
    // Emitted on the copier's own thread once the copying thread has ended;
    // message says what happened, in words for the user.
    void finished(videotools::FileCopier::Outcome outcome, const QString &message);

private:
    void copy();
    void copyEnded();

    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_cancelRequested = false;
    QString m_source;
    QString m_target;
    QString m_errorString;
    // From start() until finished() is emitted.
    bool m_running = false;
    // Written by the copying thread, read after it has ended.
    Outcome m_outcome = Outcome::Failed;
    QString m_message;
};

} // namespace videotools
