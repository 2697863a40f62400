#pragma once

#include <QLabel>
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

    // The file the pictures are of (empty: none).
    void setFile(const QString &path);

    // The pointer, at globalPos, stands for timeMs of the file.
    void showAt(const QPoint &globalPos, int64_t timeMs);

    // Hides the picture and forgets what was asked for.
    void dismiss();

private:
    void takePicture(qint64 timeMs, const QImage &picture);
    void place();

    FramePreviewer *m_previewer = nullptr;
    QPoint m_pointer;
    qint64 m_wantedMs = -1;
    bool m_wanted = false;
};
