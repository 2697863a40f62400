#include "settings/videooutputmemory.h"

namespace {

const QString Section = QStringLiteral("VideoOutput");
const QString OutputKey = QStringLiteral("Served");
const QString OpenGlKey = QStringLiteral("OpenGL");

} // namespace

void VideoOutputMemory::read(const IniFile &file)
{
    output = file.readString(Section, OutputKey, QString()).trimmed();
    openGl = file.readString(Section, OpenGlKey, QString()).trimmed();
}

void VideoOutputMemory::write(IniFile &file) const
{
    // Until something was drawn there is nothing to keep, and a file that
    // never had the section does not get an empty one.
    if (output.isEmpty()) {
        return;
    }
    file.writeString(Section, OutputKey, output);
    file.writeString(Section, OpenGlKey, openGl);
}
