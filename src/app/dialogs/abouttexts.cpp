#include "abouttexts.h"

#include <QCoreApplication>
#include <QtGlobal>

QString programVersion()
{
    return QStringLiteral(QUORVIN_VERSION);
}

AboutTexts aboutTexts(const QString &engineVersion)
{
    AboutTexts texts;
    texts.program = QStringLiteral("Quorvin Video Player %1").arg(programVersion());
    texts.engine =
        engineVersion.isEmpty()
            ? QCoreApplication::translate("AboutDialog",
                                          "Playback engine: starts with the first file")
            : QCoreApplication::translate("AboutDialog", "Playback engine: %1").arg(engineVersion);
    // The library the program runs with, which may be newer than the one it
    // was built against.
    texts.toolkit = QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()));
    texts.licence = QCoreApplication::translate(
        "AboutDialog", "Free software under the GNU General Public License, version 2 or later.");
    return texts;
}
