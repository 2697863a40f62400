#pragma once

#include "remember/resumepositions.h"
#include "settings/settingsplace.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>

class PlaybackController;
enum class PlaybackState;

// Keeps where each file was left (resume::Positions) and gives the controller
// the place to start a file at. It follows the controller: a file is left
// when another starts, when Stop is pressed and when the program closes; the
// positions file is rewritten every SaveInterval while the position moves, so
// a killed program loses less than 10 s of it. On the main thread; the
// writes while a file plays are made on the file writer's thread.
class ResumeKeeper : public QObject {
    Q_OBJECT
public:
    // Less than 10 s, since the engine's position reaches us up to a seventh
    // of a second late.
    static constexpr int SaveIntervalMs = 9000;

    ResumeKeeper(PlaybackController *controller, SettingsPlace place, QObject *parent = nullptr);

    // Reads the positions file; a missing or unreadable one holds nothing.
    void load();
    // Off: files start from the beginning and no place is noted or saved;
    // the places noted so far stay for when it is on again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Where name starts: its remembered place, or 0. Notes first where the
    // file playing now stands, so that starting the same file again finds
    // the place it was just left at.
    int32_t startOf(const QString &name);
    // Notes where the current file stands and writes the positions file when
    // anything changed, before it answers. Empty when written or nothing to
    // write, else what went wrong.
    QString save();
    const resume::Positions &positions() const { return m_positions; }

private:
    void takeFile(const QString &name);
    void takeLength(int64_t ms);
    void takePosition(int32_t ms);
    void takeState(PlaybackState state);
    void leaveCurrent();
    // While playing: the write waits for nobody.
    void saveNow();
    // Notes where the current file stands; whether the file needs writing.
    bool takeUnsaved();

    QPointer<PlaybackController> m_controller;
    SettingsPlace m_place;
    resume::Positions m_positions;
    bool m_enabled = true;
    // The file playing and where it stands; followed only while the engine
    // has it open (it has given its length) and it is not stopped, so the
    // rewinds of Stop and of a failure are not taken for a place.
    QString m_current;
    int32_t m_position = 0;
    int64_t m_length = 0;
    bool m_following = false;
    // The file startOf was last asked about, and its answer.
    QString m_starting;
    int32_t m_startMs = 0;
    // Something changed since the file was last written.
    bool m_unsaved = false;
    QTimer m_saveTimer;
};
