#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

struct FramePreviewerShared;

// Pictures of a local video file at chosen times, for the pointer over the
// progress bar. They are made by a second engine of their own, hidden (no
// window, no sound, no input), on a thread of their own: no call here waits
// for the engine. Network addresses and files without video give none.
//
// Only the newest request counts: while one picture is being made, later
// requests replace each other and only the last is made next. Pictures are
// kept per file (the newest few files, a few megabytes in all), so a time
// asked for again is answered at once.
//
// The engine seeks to the keyframe at or before the time first. When that is
// not the frame at the time, it decodes on to it if that fits the exact-seek
// budget; a file whose decoding once took longer gets keyframe pictures from
// then on, so that sweeping over a long film stays quick and leaves the
// playing video its share of the processor.
class FramePreviewer : public QObject {
    Q_OBJECT
public:
    // How long a picture may take, its keyframe included, before decoding on
    // to the exact frame is given up. With the keyframe shown after all, a
    // picture of a 720p film on two cores then comes within 100 ms.
    static constexpr std::chrono::milliseconds DefaultExactBudget{70};

    explicit FramePreviewer(QObject *parent = nullptr);
    // Waits for the picture being made, if any, and ends the hidden engine
    // (a few milliseconds to a few tens).
    ~FramePreviewer() override;

    // The width of the pictures, in pixels (the height keeps the video's
    // aspect). Asked of the pictures made after the call; 160 until set.
    void setPictureWidth(int width);
    int pictureWidth() const { return m_pictureWidth; }

    // How long a picture may take, its keyframe's seek included, before a
    // file falls back to keyframe pictures (zero: keyframes at once).
    void setExactBudget(std::chrono::milliseconds budget);

    // The file the pictures are of. An empty name clears it; a name that is
    // not a local file (an address, a name the player refuses) answers
    // previewsUnavailable at once. The hidden engine starts opening a local
    // file at once, on its thread, so that the first request costs a seek;
    // a file it cannot open, or without video, answers previewsUnavailable
    // then.
    void setFile(const QString &name);
    QString file() const { return m_file; }

    // Whether the current file may still give pictures: false without a file,
    // for an address, and once the engine found it unplayable or without video
    // (or the engine library could not be loaded).
    bool isAvailable() const { return !m_file.isEmpty() && !m_unavailable; }

    // Asks for the picture at timeMs of the file. A picture already made is
    // answered by previewReady before the call returns; otherwise later, from
    // the event loop, unless a newer request or another file replaces it.
    // Ignored while isAvailable() is false.
    void request(int64_t timeMs);

signals:
    // The picture at timeMs of the current file, pictureWidth() wide.
    void previewReady(qint64 timeMs, const QImage &picture);
    // The current file gives no pictures: not a local file, not playable, or
    // without video. Said once per file.
    void previewsUnavailable();

private:
    friend struct FramePreviewerTestAccess;

    // Starts the worker (and takes a use of the engine library) with the
    // first local file; false when the library cannot be used.
    bool startWorker();
    // Hands the worker a job for the current file, replacing the one it has
    // not taken yet.
    void post(qint64 timeMs);
    void takePicture(quint64 fileSerial, qint64 timeMs, const QImage &picture);
    void takeUnavailable(quint64 fileSerial);
    void markUnavailable();

    std::shared_ptr<FramePreviewerShared> m_shared;
    QString m_file;
    quint64 m_fileSerial = 0;
    bool m_unavailable = false;
    bool m_holdsLibrary = false;
    int m_pictureWidth = 160;
};
