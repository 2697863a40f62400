#include "filecopier.h"

#include "mediasource.h"
#include "regularfile.h"
#include "writeall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace videotools {

namespace {

constexpr qint64 BlockSize = 1 << 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

FileCopier::FileCopier(QObject *parent) : QObject(parent) {}

FileCopier::~FileCopier()
{
    if (m_thread) {
        cancel();
        m_thread->wait();
    }
}

QString FileCopier::sourceRefusal(const QString &source)
{
    const QString local = localFilePath(source);
    if (local.isEmpty()) {
        return source.isEmpty() ? tr("No file is playing") : tr("Only local files can be saved");
    }
    if (const QString kind = regularfile::otherKind(local); !kind.isEmpty()) {
        return QStringLiteral("%1: %2").arg(shown(local), regularfile::notRegularReason(kind));
    }
    return QString();
}

QString FileCopier::refusal(const QString &source, const QString &target)
{
    if (const QString why = sourceRefusal(source); !why.isEmpty()) {
        return why;
    }
    const QString local = localFilePath(source);
    if (target.isEmpty()) {
        return tr("No target file was given");
    }
    // The canonical paths see through links and "..": writing the file onto
    // itself would destroy it.
    const QString sourcePath = QFileInfo(local).canonicalFilePath();
    if (!sourcePath.isEmpty() && sourcePath == QFileInfo(target).canonicalFilePath()) {
        return tr("%1 is the playing file itself").arg(shown(target));
    }
    return QString();
}

bool FileCopier::start(const QString &source, const QString &target)
{
    if (isRunning()) {
        m_errorString = tr("A copy is already running");
        return false;
    }
    m_errorString = refusal(source, target);
    if (!m_errorString.isEmpty()) {
        return false;
    }
    m_running = true;
    m_source = localFilePath(source);
    m_target = target;
    m_cancelRequested = false;
    m_outcome = Outcome::Failed;
    m_message.clear();
    m_thread.reset(QThread::create([this] { copy(); }));
    // Queued to this object: finished() reaches the user's thread, and the
    // thread object is no longer running when it does.
    connect(m_thread.get(), &QThread::finished, this, &FileCopier::copyEnded, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void FileCopier::cancel()
{
    m_cancelRequested = true;
}

bool FileCopier::isRunning() const
{
    return m_running;
}

void FileCopier::copy()
{
    const auto fail = [this](const QString &why) {
        m_outcome = Outcome::Failed;
        m_message =
            tr("Could not save %1: %2; nothing was written there").arg(shown(m_target), why);
    };
    // Checked again on what is opened: the name may have been re-pointed to a
    // device or a pipe since start(), and the temporary file is made only
    // once the source is known to end.
    QFile in;
    if (QString why; !regularfile::open(in, m_source, &why)) {
        fail(QStringLiteral("%1: %2").arg(shown(m_source), why));
        return;
    }
    const qint64 total = in.size();
    // QSaveFile writes to a temporary file in the target's folder and renames
    // it over the target on commit; dropped without commit, it removes it.
    // Unbuffered: a last piece left in the buffer would only be written by
    // commit(), which misses that write failing and puts a cut file in place.
    QSaveFile out(m_target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(out.errorString());
        return;
    }
    QByteArray block(BlockSize, Qt::Uninitialized);
    qint64 copied = 0;
    emit progressChanged(copied, total);
    while (!m_cancelRequested) {
        const qint64 got = in.read(block.data(), BlockSize);
        if (got < 0) {
            fail(in.errorString());
            return;
        }
        if (got == 0) {
            break;
        }
        if (!writeAll(out, QByteArrayView(block.constData(), got))) {
            fail(out.errorString());
            return;
        }
        copied += got;
        emit progressChanged(copied, total);
    }
    if (m_cancelRequested) {
        m_outcome = Outcome::Cancelled;
        m_message = tr("Copy cancelled; nothing was written to %1").arg(shown(m_target));
        return;
    }
    if (!out.commit()) {
        fail(out.errorString());
        return;
    }
    m_outcome = Outcome::Copied;
    m_message = tr("Saved a copy to %1").arg(shown(m_target));
}

void FileCopier::copyEnded()
{
    // The thread emits finished() just before it ends: wait for the end, which
    // also makes what it wrote visible here.
    m_thread->wait();
    m_running = false;
    emit finished(m_outcome, m_message);
}

} // namespace videotools
