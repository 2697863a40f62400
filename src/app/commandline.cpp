/*
 * Turns the argument list into a CommandLineRequest without printing or exiting, and finds where
 * Qt's own option handling has to stop. The request's action tells the caller what to do; text is
 * filled for help, version and refusal, and the playback fields only for Play.
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quorvin Video Player"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption renderer(
        QStringLiteral("renderer"),
        QCoreApplication::translate(
            "CommandLine",
            "How the video is drawn: embed (the engine draws into the window), opengl "
            "or sdl. Without it the platform decides."),
        QStringLiteral("embed|opengl|sdl"));
    parser.addOption(renderer);
    const QCommandLineOption enqueue(
        QStringLiteral("enqueue"),
        QCoreApplication::translate(
            "CommandLine", "Add the files to the playlist of the player that runs, without "
                           "interrupting what it plays. With none running, a new player plays the "
                           "first and queues the others."));
    parser.addOption(enqueue);
    const QCommandLineOption newWindow(
        QStringLiteral("new-window"),
        QCoreApplication::translate(
            "CommandLine", "Start a player of its own, even while one runs; it takes no files "
                           "from later starts either. Without it a file goes to the player that "
                           "runs, which plays it and comes to the front."));
    parser.addOption(newWindow);
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QCoreApplication::translate("CommandLine", "The file or URL to play. After \"--\" any name "
                                                   "is a file, also one that starts with \"-\"."),
        QStringLiteral("[--] [file...]"));

    CommandLineRequest request;
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print and end the program itself.
    if (!parser.parse(arguments)) {
        request.action = CommandLineRequest::Action::Refuse;
        request.text = parser.errorText();
        return request;
    }
    // "--help-all" is the help option's long form that would add Qt's own
    // options; the plain help serves for it.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Help is looked at before version, so it wins when both are given.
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
    // Passed on as typed: a value other than the three in the help text is not refused here.
    request.renderer = parser.value(renderer);
    request.enqueue = parser.isSet(enqueue);
    request.newWindow = parser.isSet(newWindow);
    request.files = parser.positionalArguments();
    if (!request.files.isEmpty()) {
        request.file = request.files.first();
    }
    return request;
}

// The result counts the program's name too. For "player -style fusion -- -reverse" it is 3, so
// "-reverse" stays out of Qt's reach; without a "--" it is argc, the whole list.
int argumentsForQt(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        // Only an argument that is exactly "--" matches, and the first one decides.
        if (std::strcmp(argv[i], "--") == 0) {
            return i;
        }
    }
    return argc;
}
