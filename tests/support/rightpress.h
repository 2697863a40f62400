#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>

// A right press and release at pos, with the context-menu request the X11
// window system sends between them. QTest hands mouse events straight to the
// widget, so without it no context menu would ever open in a test.
inline void rightPress(QWidget *widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::RightButton, {}, pos);
    QContextMenuEvent request(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &request);
    QTest::mouseRelease(widget, Qt::RightButton, {}, pos);
}
