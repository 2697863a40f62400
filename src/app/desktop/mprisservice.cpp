#include "desktop/mprisservice.h"

#include "desktop/mprisplayer.h"
#include "desktop/mprisroot.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.quorvin");

} // namespace

MprisService::MprisService(PlaybackController *controller, QDBusConnection connection,
                           QObject *parent)
    : QObject(parent), m_connection(std::move(connection))
{
    // Both adaptors sit on this object; Qt exports their properties, slots
    // and signals as the two interfaces.
    auto *root = new MprisRoot(this);
    connect(root, &MprisRoot::raiseRequested, this, &MprisService::raiseRequested);
    connect(root, &MprisRoot::quitRequested, this, &MprisService::quitRequested);
    new MprisPlayer(this, controller, m_connection, ObjectPath);
}

MprisService::~MprisService()
{
    if (!m_serviceName.isEmpty()) {
        m_connection.unregisterService(m_serviceName);
        m_connection.unregisterObject(ObjectPath);
    }
}

QString MprisService::publish()
{
    if (!m_connection.isConnected() ||
        !m_connection.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors)) {
        return {};
    }
    // The plain name for the usual single player, so that applets and
    // command-line controllers find it by it; a further window started with
    // --new-window is a player of its own under the name with its process
    // id, as the interface prescribes for several instances.
    const QString instanceName =
        ServiceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    for (const QString &name : {ServiceName, instanceName}) {
        // Not queued for a name another player holds: it would take it over
        // when that one ends, and answer to two names.
        if (m_connection.interface()
                ->registerService(name, QDBusConnectionInterface::DontQueueService,
                                  QDBusConnectionInterface::DontAllowReplacement)
                .value() == QDBusConnectionInterface::ServiceRegistered) {
            m_serviceName = name;
            return name;
        }
    }
    m_connection.unregisterObject(ObjectPath);
    return {};
}
