#pragma once

// A session bus of the test's own (dbus-daemon), and the parts of a desktop
// that listen on it: a screen-saver service that records what it is asked,
// and a recorder of what the player announces.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <optional>

// A value as it came off the bus, nested maps (a{sv}) and variants taken out
// of their wrappings.
inline QVariant unwrapped(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>() &&
        value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        return unwrapped(value.value<QDBusVariant>().variant());
    }
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::MapType) {
            QVariantMap map = qdbus_cast<QVariantMap>(argument);
            for (auto it = map.begin(); it != map.end(); ++it) {
                it.value() = unwrapped(it.value());
            }
            return map;
        }
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            it.value() = unwrapped(it.value());
        }
        return map;
    }
    return value;
}

// dbus-daemon started for one test, and the test's connection to it.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--nofork")});
        if (!m_daemon.waitForStarted()) {
            return;
        }
        // The address is the first line the daemon prints, once it listens.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(m_daemon.readLine().trimmed());
        m_name = QStringLiteral("test-bus-%1").arg(m_daemon.processId());
        connection.emplace(QDBusConnection::connectToBus(address, m_name));
    }

    ~PrivateBus()
    {
        connection.reset();
        QDBusConnection::disconnectFromBus(m_name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isConnected() const { return connection && connection->isConnected(); }

    QString address;
    std::optional<QDBusConnection> connection;

private:
    QProcess m_daemon;
    QString m_name;
};

// org.freedesktop.ScreenSaver as a desktop offers it, keeping count.
class StandInScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    struct Inhibition {
        QString application;
        QString reason;
        uint cookie;
    };

    QVector<Inhibition> inhibitions; // every Inhibit, in order
    QVector<uint> released;          // every UnInhibit's cookie, in order
    QString caller;                  // who asked last

    // The cookies handed out and not given back.
    QVector<uint> active() const
    {
        QVector<uint> cookies;
        for (const Inhibition &inhibition : inhibitions) {
            if (!released.contains(inhibition.cookie)) {
                cookies << inhibition.cookie;
            }
        }
        return cookies;
    }

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        const uint cookie = 1000 + uint(inhibitions.size());
        inhibitions.push_back({application, reason, cookie});
        return cookie;
    }
    void UnInhibit(uint cookie) { released.push_back(cookie); }
};

// What the player announces on the bus: PropertiesChanged of its player
// interface, and Seeked.
class BusRecorder : public QObject {
    Q_OBJECT
public:
    QVector<QVariantMap> changes;
    QVector<qlonglong> seeks;

    // The value last announced for a property, or an invalid one.
    QVariant lastAnnounced(const QString &name) const
    {
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            if (it->contains(name)) {
                return it->value(name);
            }
        }
        return {};
    }

    void clear()
    {
        changes.clear();
        seeks.clear();
    }

public slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated)
    {
        Q_UNUSED(invalidated);
        if (interface == QLatin1String("org.mpris.MediaPlayer2.Player")) {
            changes << unwrapped(changed).toMap();
        }
    }
    void seeked(qlonglong position) { seeks << position; }
};
