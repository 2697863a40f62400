#pragma once

#include <QString>
#include <QStringList>

// What a run of the program was asked for on its command line.
struct CommandLineRequest {
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Play;
    QString renderer;       // the renderer option's value as given; empty without it
    QString file;           // the first argument that is not an option; empty without one
    QStringList files;      // every argument that is not an option
    bool enqueue = false;   // --enqueue: the files go to the running player's playlist
    bool newWindow = false; // --new-window: a player of its own, deaf to other starts
    QString text;           // what to print for help, version or a refusal

    bool operator==(const CommandLineRequest &) const = default;
};

// `arguments` start with the program's name, as QCoreApplication::arguments()
// gives them. "--" ends the options, so any name can be played after it; the
// arguments after the first file are played only with --enqueue.
CommandLineRequest parseCommandLine(const QStringList &arguments);

// How many of argv's first entries Qt's own option handling may see: those
// before a "--". Qt takes its options (-reverse, -style …) out of argv
// wherever they stand, which would swallow a file named like one of them.
int argumentsForQt(int argc, const char *const *argv);
