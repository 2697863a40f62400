/*
 * Builds the save dialog's name filter and default suffix from the extension of the playing file.
 */
#include "saveasfilter.h"

#include <QCoreApplication>

namespace videotools {

namespace {

QString extensionOf(const QString &file)
{
    const qsizetype nameStart = file.lastIndexOf(u'/') + 1;
    const qsizetype dot = file.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "/a.b/film" has its dot at 2 and its name
    // at 5, so it has no extension.
    return dot >= nameStart ? file.mid(dot) : QString();
}

// Only ASCII letters change: QString::toUpper would also turn ".vidéo" into
// ".VIDÉO".
QString asciiUpper(QString text)
{
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return text;
}

} // namespace

SaveAsFilter saveAsFilter(const QString &currentFile)
{
    const QString extension = asciiUpper(extensionOf(currentFile));
    return {QCoreApplication::translate("MainWindow", "%1 Video (*%1)").arg(extension),
            extension.mid(1)};
}

} // namespace videotools
