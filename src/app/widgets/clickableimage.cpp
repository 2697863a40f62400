#include "widgets/clickableimage.h"

#include <QMouseEvent>

ClickableImage::ClickableImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void ClickableImage::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(this, event->position().toPoint().x());
}

void ClickableImage::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(this, event->position().toPoint().x());
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(this, event->position().toPoint().x());
}
