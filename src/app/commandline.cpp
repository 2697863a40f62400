#include "commandline.h"

#include <QCommandLineParser>
#include <cstring>

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quorvin Video Player"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption renderer(
        QStringLiteral("renderer"),
        QStringLiteral("How the video is drawn: embed (the engine draws into the window), opengl "
                       "or sdl. Without it the platform decides."),
        QStringLiteral("embed|opengl|sdl"));
    parser.addOption(renderer);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The file or URL to play. After \"--\" any name "
                                                "is a file, also one that starts with \"-\"."),
                                 QStringLiteral("[--] [file]"));

    CommandLineRequest request;
    if (!parser.parse(arguments)) {
        request.action = CommandLineRequest::Action::Refuse;
        request.text = parser.errorText();
        return request;
    }
    // "--help-all" is the help option's long form that would add Qt's own
    // options; the plain help serves for it.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        request.action = CommandLineRequest::Action::ShowHelp;
        request.text = parser.helpText();
        return request;
    }
    if (parser.isSet(version)) {
        request.action = CommandLineRequest::Action::ShowVersion;
        request.text =
            QStringLiteral("Quorvin Video Player %1\n").arg(QStringLiteral(QUORVIN_VERSION));
        return request;
    }
    request.renderer = parser.value(renderer);
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty()) {
        request.file = files.first();
    }
    return request;
}

int argumentsForQt(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            return i;
        }
    }
    return argc;
}
