// The command line, split at NUL bytes into the arguments after the program's
// name. Besides what the sanitizers catch it checks that Qt is never shown an
// argument from a "--" on, and that a name right after a leading "--" is the
// file to play whatever it looks like, and every name after it one of the
// files --enqueue takes.
#include "commandline.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // QCommandLineParser's help text names the program from the application.
    static int argc = 1;
    static char name[] = "quorvin";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<QByteArray> arguments{QByteArrayLiteral("quorvin")};
    const char *const begin = reinterpret_cast<const char *>(data);
    const char *start = begin;
    for (const char *p = begin; p != begin + size; ++p) {
        if (*p == '\0') {
            arguments.emplace_back(start, p - start);
            start = p + 1;
        }
    }
    if (start != begin + size) {
        arguments.emplace_back(start, begin + size - start);
    }

    std::vector<const char *> argv;
    QStringList list;
    for (const QByteArray &argument : arguments) {
        argv.push_back(argument.constData());
        list << QString::fromLocal8Bit(argument);
    }
    const int argc = int(argv.size());
    argv.push_back(nullptr);

    const int forQt = argumentsForQt(argc, argv.data());
    check(forQt >= 1 && forQt <= argc);
    for (int i = 1; i < forQt; ++i) {
        check(std::strcmp(argv[i], "--") != 0);
    }
    check(forQt == argc || std::strcmp(argv[forQt], "--") == 0);

    const CommandLineRequest request = parseCommandLine(list);
    check(request.text.isEmpty() == (request.action == CommandLineRequest::Action::Play));
    // The file that plays is the first of those --enqueue queues.
    check(request.file == request.files.value(0));
    if (argc >= 2 && list[1] == QLatin1String("--")) {
        check(request.action == CommandLineRequest::Action::Play);
        check(request.renderer.isEmpty());
        check(request.file == (argc >= 3 ? list[2] : QString()));
        check(request.files == list.mid(2));
        check(!request.enqueue && !request.newWindow);
    }
    return 0;
}
