#pragma once

#include <QLabel>

// A picture drawn unstretched at its top-left corner that reports presses,
// moves and releases with the pointer's X from its own left edge.
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget *parent = nullptr);

    // The designer's integer tag.
    int Tag = 0;

signals:
    void MouseDown(ClickableImage *sender, int x);
    void MouseMove(ClickableImage *sender, int x);
    void MouseUp(ClickableImage *sender, int x);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
