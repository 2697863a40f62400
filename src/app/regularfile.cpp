/*
 * Tells regular files from pipes, devices, sockets and folders, and opens only regular ones. The
 * path is looked at by otherKind() before opening and, on Unix, the open descriptor is looked at
 * again, both judged by kindOf(). An empty kind means no objection throughout, so a path that
 * cannot be looked at passes the first look and is left to the opening itself, which has the
 * system's reason to give.
 */
#include "regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace regularfile {

namespace {

#ifdef Q_OS_UNIX
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return QString();
    }
    if (S_ISFIFO(mode)) {
        return QCoreApplication::translate("RegularFile", "a named pipe");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QCoreApplication::translate("RegularFile", "a device");
    }
    if (S_ISSOCK(mode)) {
        return QCoreApplication::translate("RegularFile", "a socket");
    }
    if (S_ISDIR(mode)) {
        return QCoreApplication::translate("RegularFile", "a folder");
    }
    return QCoreApplication::translate("RegularFile", "something other than a file");
}
#endif

} // namespace

QString otherKind(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    // stat() and not lstat(): a link to a pipe has to be judged as a pipe.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return QString();
    }
    return kindOf(status.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) {
        return QString();
    }
    return info.isDir() ? QCoreApplication::translate("RegularFile", "a folder")
                        : QCoreApplication::translate("RegularFile", "something other than a file");
#endif
}

QString notRegularReason(const QString &kind)
{
    return QCoreApplication::translate("RegularFile", "%1, not a regular file").arg(kind);
}

bool open(QFile &file, const QString &path, QString *why)
{
    const auto refuse = [&](const QString &reason) {
        if (why) {
            *why = reason;
        }
        return false;
    };
    if (const QString kind = otherKind(path); !kind.isEmpty()) {
        return refuse(notRegularReason(kind));
    }
#ifdef Q_OS_UNIX
    // Non-blocking: a pipe put in the file's place after the look above would
    // otherwise hold this open() until a writer came.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return refuse(qt_error_string(errno));
    }
    // Asks about the descriptor and not the path, so the answer holds for the very file that will
    // be read, whatever the path names by now.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Kept first, since close() may set errno anew.
        const int error = errno;
        ::close(fd);
        return refuse(qt_error_string(error));
    }
    if (const QString kind = kindOf(status.st_mode); !kind.isEmpty()) {
        ::close(fd);
        return refuse(notRegularReason(kind));
    }
    // Back to ordinary reads: a regular file ignores the flag, but whoever
    // reads on should get what a plain open gives.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success file owns the descriptor and closes it; until then, each failure after the open
    // has to close it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(file.errorString());
    }
    return true;
#endif
}

} // namespace regularfile
