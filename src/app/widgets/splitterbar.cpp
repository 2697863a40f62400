/*
 * Sets the target's width from how far the pointer moved since the press.
 */
#include "widgets/splitterbar.h"

#include <QMouseEvent>

SplitterBar::SplitterBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setFixedWidth(15);
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    // Global, since the bar itself may move as the target resizes.
    m_pressX = event->globalPosition().toPoint().x();
    m_pressWidth = m_target ? m_target->width() : 0;
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_target || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const int moved = event->globalPosition().toPoint().x() - m_pressX;
    // Dragging left widens: a 200-wide target with moved at -40 becomes 240.
    m_target->setFixedWidth(std::max(30, m_pressWidth - moved));
}
