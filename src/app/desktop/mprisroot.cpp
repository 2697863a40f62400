#include "desktop/mprisroot.h"

#include <mpvplayer/mediaaddress.h>

MprisRoot::MprisRoot(QObject *parent) : QDBusAbstractAdaptor(parent) {}

QString MprisRoot::identity() const
{
    return QStringLiteral("Quorvin Video Player");
}

QString MprisRoot::desktopEntry() const
{
    // The launcher's name without ".desktop", as the desktop looks it up.
    return QStringLiteral("io.github.quorvin.Player");
}

QStringList MprisRoot::supportedUriSchemes() const
{
    QStringList schemes{QStringLiteral("file")};
    for (QLatin1StringView scheme : mediaaddress::Schemes) {
        schemes << QString(scheme);
    }
    return schemes;
}

QStringList MprisRoot::supportedMimeTypes() const
{
    // Taken from the launcher's MimeType line when building, so the two
    // never disagree.
    return QStringLiteral(QUORVIN_MIME_TYPES).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void MprisRoot::Raise()
{
    emit raiseRequested();
}

void MprisRoot::Quit()
{
    emit quitRequested();
}
