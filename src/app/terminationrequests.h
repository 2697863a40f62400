#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals that end a session or a process politely (SIGTERM at a
// logout or from kill, SIGHUP when the terminal goes, SIGINT from Ctrl+C) into
// a Qt signal on the main thread, so the program can close as a close request
// would, settings saved. The handlers only write a byte to a pipe; everything
// else happens when the event loop reads it. A second signal of the same kind
// ends the process as usual, in case the orderly close itself hangs.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;

signals:
    void requested();

private:
    void drainPipe();

    QSocketNotifier *m_notifier = nullptr;
};
