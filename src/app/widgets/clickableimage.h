#pragma once

#include <QLabel>

// A picture drawn unstretched at its top-left corner that reports presses,
// moves and releases with the pointer's X from its own left edge. While it
// (or the widget it hands its focus to) has the keyboard focus it draws a
// focus frame the size of that widget.
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget *parent = nullptr);

signals:
    void pressed(int x);
    void dragged(int x);
    void released(int x);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
