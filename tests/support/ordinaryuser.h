#pragma once

#include <QFile>
#include <QString>
#include <unistd.h>

// Gives a scope the file rights of an ordinary user. Root ignores the rights
// of files and folders, and the tests run as root in CI; root can still take
// an ordinary user's effective ids for a while and give them back, which is
// what this does. For anyone else it changes nothing: the process has an
// ordinary user's rights already. Ids are process-wide: use it only where no
// other thread touches files meanwhile.
class OrdinaryUser {
public:
    // "nobody" on Debian.
    static constexpr uid_t NobodyId = 65534;

    OrdinaryUser()
    {
        if (::geteuid() != 0) {
            m_active = true;
            return;
        }
        m_switched = ::setegid(NobodyId) == 0 && ::seteuid(NobodyId) == 0;
        m_active = m_switched;
        if (!m_switched) {
            restore();
        }
    }
    ~OrdinaryUser()
    {
        if (m_switched) {
            restore();
        }
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;
    bool active() const { return m_active; }

    // Makes a file or folder the ordinary user's, so it can write there until
    // the test takes the right away.
    static bool own(const QString &path)
    {
        if (::geteuid() != 0) {
            return true;
        }
        return ::chown(QFile::encodeName(path).constData(), NobodyId, NobodyId) == 0;
    }

private:
    static void restore()
    {
        // Back to root first: only root may change the group id again.
        (void)::seteuid(0);
        (void)::setegid(0);
    }

    bool m_active = false;
    bool m_switched = false;
};
