#pragma once

#include <QLabel>
#include <QString>
#include <cstdint>

class FramePreviewer;

// The picture of the video at the time under the pointer, shown in a small
// frameless popup above the pointer while it moves over the progress bar.
// The pictures come from the player library's previewer, which makes them
// off this thread; until the one asked for comes, the last one that came
// stays up, following the pointer. Files without pictures (addresses, sound alone,
// unplayable ones) show nothing.
class SeekPreview : public QLabel {
    Q_OBJECT
public:
    // The width of the picture, in device-independent pixels.
    static constexpr int PictureWidth = 160;

    explicit SeekPreview(QWidget *parent);

    // The file the pictures are of (empty: none). The hidden engine that
    // makes them opens it when they are first wanted.
    void setFile(const QString &path);

    // The pointer is near: the hidden engine opens the file now, so that the
    // first picture costs only a seek by the time it is asked for.
    void prepare();

    // The pointer, at globalPos, stands for timeMs of the file.
    void showAt(const QPoint &globalPos, int64_t timeMs);

    // Hides the picture and forgets what was asked for.
    void dismiss();

private:
    void takePicture(qint64 timeMs, const QImage &picture);
    void place();

    FramePreviewer *m_previewer = nullptr;
    QString m_file;
    QPoint m_pointer;
    qint64 m_wantedMs = -1;
    bool m_wanted = false;
};
