// One GUI application for the whole test binary, as the program has.
#include <QApplication>
#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Mesa loads its software OpenGL driver for every GL context and unloads it
    // afterwards; what it leaks then belongs to no module, and the leak checker
    // cannot tell it from ours. Held loaded, its leaks carry its name.
    const char *driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    if (QFile::exists(QString::fromLatin1(driver))) {
        dlopen(driver, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
