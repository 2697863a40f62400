#include "widgets/clickableimage.h"

#include <QMouseEvent>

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
