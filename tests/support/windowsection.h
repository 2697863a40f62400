#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

// The [Window] section config.ini holds for a window closed at these bounds,
// spelt out as the file has it, so a test can look for it in the file's text.
inline QByteArray windowSection(const QRect &bounds)
{
    return QStringLiteral("[Window]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\n")
        .arg(bounds.x())
        .arg(bounds.y())
        .arg(bounds.width())
        .arg(bounds.height())
        .toUtf8();
}
