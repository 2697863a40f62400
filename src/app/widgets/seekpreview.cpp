#include "widgets/seekpreview.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <mpvplayer/framepreviewer.h>

namespace {

// Between the picture's lower edge and the pointer, clear of the bar.
constexpr int PointerGap = 16;

} // namespace

SeekPreview::SeekPreview(QWidget *parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_previewer(new FramePreviewer(this))
{
    // A window of its own, so it may stand above the window's edge; it
    // takes neither the focus nor the pointer from the bar below it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    connect(m_previewer, &FramePreviewer::previewReady, this, &SeekPreview::takePicture);
    connect(m_previewer, &FramePreviewer::previewsUnavailable, this, &SeekPreview::dismiss);
}

void SeekPreview::setFile(const QString &path)
{
    dismiss();
    clear();
    m_file = path;
    // A file whose pictures nobody asked for costs no hidden engine; one
    // that was made for the file before lets go of it.
    if (!m_previewer->file().isEmpty()) {
        m_previewer->setFile(QString());
    }
}

void SeekPreview::prepare()
{
    if (m_previewer->file() != m_file) {
        m_previewer->setFile(m_file);
    }
}

void SeekPreview::showAt(const QPoint &globalPos, int64_t timeMs)
{
    prepare();
    if (!m_previewer->isAvailable()) {
        dismiss();
        return;
    }
    m_pointer = globalPos;
    const bool sameTime = m_wanted && m_wantedMs == timeMs;
    m_wanted = true;
    m_wantedMs = timeMs;
    if (isVisible()) {
        place();
    }
    if (!sameTime) {
        m_previewer->setPictureWidth(qRound(PictureWidth * devicePixelRatioF()));
        m_previewer->request(timeMs);
    }
}

void SeekPreview::dismiss()
{
    m_wanted = false;
    m_wantedMs = -1;
    hide();
}

void SeekPreview::takePicture(qint64 timeMs, const QImage &picture)
{
    // While the pointer sweeps, the picture of a time it has just left is
    // still the nearest there is: the previewer makes only the newest request
    // next, so the one asked for last follows it.
    Q_UNUSED(timeMs);
    if (!m_wanted) {
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(pixmap);
    adjustSize();
    place();
    show();
}

void SeekPreview::place()
{
    QPoint at(m_pointer.x() - width() / 2, m_pointer.y() - PointerGap - height());
    if (const QScreen *screen = QGuiApplication::screenAt(m_pointer)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::max(at.y(), area.top()));
    }
    move(at);
}
