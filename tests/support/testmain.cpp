// One GUI application for the whole test binary, as the program has.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Where Mesa's software driver lives differs by distribution and architecture:
// the folders the GL loader is told to search come first, then the library
// folders it searches by itself.
QString findSoftwareGlDriver()
{
    const QString driverName = QStringLiteral("swrast_dri.so");
    QStringList folders =
        qEnvironmentVariable("LIBGL_DRIVERS_PATH").split(u':', Qt::SkipEmptyParts);
    const QDir libraryRoot(QStringLiteral("/usr/lib"));
    for (const QString &multiarch :
         libraryRoot.entryList({QStringLiteral("*-linux-*")}, QDir::Dirs)) {
        folders << libraryRoot.filePath(multiarch + QStringLiteral("/dri"));
    }
    folders << QStringLiteral("/usr/lib64/dri") << QStringLiteral("/usr/lib/dri");
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(driverName);
        if (QFile::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    // Mesa loads its software OpenGL driver for every GL context and unloads it
    // afterwards; what it leaks then belongs to no module, and the leak checker
    // cannot tell it from ours. Held loaded, its leaks carry its name.
    if (const QString driver = findSoftwareGlDriver(); !driver.isEmpty()) {
        dlopen(QFile::encodeName(driver).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
