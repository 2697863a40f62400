#include "widgets/clickableimage.h"

#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

ClickableImage::ClickableImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void ClickableImage::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->position().toPoint().x());
}

void ClickableImage::mouseMoveEvent(QMouseEvent *event)
{
    emit dragged(event->position().toPoint().x());
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(event->position().toPoint().x());
}

void ClickableImage::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // A picture lying over the focused one at the same corner draws the part
    // of the frame it covers, so the frame reads as one.
    const QWidget *focused = focusProxy() ? focusProxy() : this;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = QRect(QPoint(0, 0), focused->size());
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
