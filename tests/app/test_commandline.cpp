/*
 * Checks how the program's arguments become a request, without starting the program. Tables of
 * argument lists go through parseCommandLine, and the returned action, options, files and text are
 * compared field by field. A further table goes through argumentsForQt, which counts the leading
 * arguments Qt may look at. Both functions must agree that the first "--" ends the options, or Qt
 * could act on a name meant as a file. The first element of each list is the program's name and
 * never counts as a file.
 */
#include "commandline.h"
#include "qtprint.h"

#include <gtest/gtest.h>
#include <vector>

using Action = CommandLineRequest::Action;

// In "--renderer sdl -- --help" the option takes "sdl", "--" ends the options, and "--help" is
// left as the file instead of asking for help. Only the first "--" has that role, so a second one
// is a file name.
TEST(CommandLine, OptionsAndTheFileToPlay)
{
    const struct {
        QStringList arguments;
        Action action;
        const char *renderer;
        // Empty when there is no file to play. That includes "a.mkv --version": a request that
        // does not play carries no file, even if one was named before the option.
        const char *file;
    } cases[] = {
        {{"quorvin"}, Action::Play, "", ""},
        {{"quorvin", "film.mkv"}, Action::Play, "", "film.mkv"},
        // Only the first file plays.
        {{"quorvin", "a.mkv", "b.mkv"}, Action::Play, "", "a.mkv"},
        {{"quorvin", "--renderer", "sdl", "a.mkv"}, Action::Play, "sdl", "a.mkv"},
        {{"quorvin", "--renderer=opengl"}, Action::Play, "opengl", ""},
        // The value is handed on as typed; whether it names a renderer is
        // decided with the platform.
        {{"quorvin", "--renderer", "vulkan", "a.mkv"}, Action::Play, "vulkan", "a.mkv"},
        {{"quorvin", "http://example.org/a.mkv"}, Action::Play, "", "http://example.org/a.mkv"},
        // After "--" nothing is an option.
        {{"quorvin", "--", "-x.mkv"}, Action::Play, "", "-x.mkv"},
        {{"quorvin", "--renderer", "sdl", "--", "--help"}, Action::Play, "sdl", "--help"},
        {{"quorvin", "--", "--", "a.mkv"}, Action::Play, "", "--"},
        {{"quorvin", "--"}, Action::Play, "", ""},
        {{"quorvin", "--help"}, Action::ShowHelp, "", ""},
        {{"quorvin", "-h"}, Action::ShowHelp, "", ""},
        {{"quorvin", "a.mkv", "--version"}, Action::ShowVersion, "", ""},
        {{"quorvin", "--bogus"}, Action::Refuse, "", ""},
        {{"quorvin", "--renderer"}, Action::Refuse, "", ""},
        // A name that looks like options needs "--" before it.
        {{"quorvin", "-x.mkv"}, Action::Refuse, "", ""},
    };
    for (const auto &item : cases) {
        const CommandLineRequest request = parseCommandLine(item.arguments);
        const std::string said = item.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(request.action, item.action) << said;
        // An empty QString equals a null one, so a field the parser never set matches "" here.
        EXPECT_EQ(request.renderer, QString::fromUtf8(item.renderer)) << said;
        EXPECT_EQ(request.file, QString::fromUtf8(item.file)) << said;
        // Whatever is not played is explained.
        EXPECT_EQ(request.text.isEmpty(), item.action == Action::Play) << said;
    }
}

// Every file is kept for --enqueue; the two options for the running player
// are flags, taken anywhere before "--".
TEST(CommandLine, EnqueueAndNewWindow)
{
    const struct {
        QStringList arguments;
        bool enqueue;
        bool newWindow;
        // In the order typed, without the options that stood between them.
        QStringList files;
    } cases[] = {
        {{"quorvin", "a.mkv", "b.mkv"}, false, false, {"a.mkv", "b.mkv"}},
        {{"quorvin", "--enqueue", "a.mkv", "b.mkv"}, true, false, {"a.mkv", "b.mkv"}},
        {{"quorvin", "a.mkv", "--enqueue", "b.mkv"}, true, false, {"a.mkv", "b.mkv"}},
        {{"quorvin", "--enqueue"}, true, false, {}},
        {{"quorvin", "--new-window", "a.mkv"}, false, true, {"a.mkv"}},
        {{"quorvin", "--new-window", "--enqueue", "a.mkv"}, true, true, {"a.mkv"}},
        {{"quorvin", "--enqueue", "--", "--new-window", "-x"}, true, false, {"--new-window", "-x"}},
    };
    for (const auto &item : cases) {
        const CommandLineRequest request = parseCommandLine(item.arguments);
        const std::string said = item.arguments.join(QLatin1Char(' ')).toStdString();
        // Holds for "--enqueue" without a file too: it is accepted, not refused.
        EXPECT_EQ(request.action, Action::Play) << said;
        EXPECT_EQ(request.enqueue, item.enqueue) << said;
        EXPECT_EQ(request.newWindow, item.newWindow) << said;
        EXPECT_EQ(request.files, item.files) << said;
        // The single file must stay the first of the list. value(0) gives an empty string for an
        // empty list, where at(0) would be out of range.
        EXPECT_EQ(request.file, item.files.value(0)) << said;
    }
    // The help lists both.
    const QString help = parseCommandLine({"quorvin", "--help"}).text;
    EXPECT_TRUE(help.contains(QStringLiteral("--enqueue"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("--new-window"))) << help.toStdString();
}

TEST(CommandLine, HelpNamesTheRendererChoicesAndVersionTheProgram)
{
    const QString help = parseCommandLine({"quorvin", "--help"}).text;
    EXPECT_TRUE(help.contains(QStringLiteral("--renderer <embed|opengl|sdl>")))
        << help.toStdString();
    // The whole text is compared, final newline included. The version macro must expand to a
    // string literal, since it is joined to its neighbours at compile time.
    EXPECT_EQ(parseCommandLine({"quorvin", "--version"}).text,
              QStringLiteral("Quorvin Video Player " QUORVIN_EXPECTED_VERSION "\n"));
    // A refusal has to name the option it did not know.
    EXPECT_TRUE(parseCommandLine({"quorvin", "--bogus"}).text.contains(QStringLiteral("bogus")));
}

// The count includes the program's name but not the "--" itself: "quorvin -style fusion --
// -reverse --" gives 3, and the later "--" changes nothing. With no "--" it is the full number of
// arguments.
TEST(CommandLine, QtSeesOnlyWhatComesBeforeTheOptionsEnd)
{
    const struct {
        // Unlike the argv of main, this array has no null pointer at its end, so the function must
        // stop at the count it is given.
        std::vector<const char *> argv;
        int forQt;
    } cases[] = {
        {{"quorvin"}, 1},
        {{"quorvin", "-reverse", "a.mkv"}, 3},
        {{"quorvin", "--", "-reverse"}, 1},
        {{"quorvin", "-style", "fusion", "--", "-reverse", "--"}, 3},
        // "--x" and "-" are not the end of the options.
        {{"quorvin", "--x", "-", "a.mkv"}, 4},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(argumentsForQt(static_cast<int>(item.argv.size()), item.argv.data()), item.forQt)
            << item.argv.size() << " arguments";
    }
}
