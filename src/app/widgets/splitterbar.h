#pragma once

#include <QWidget>

// A divider that resizes the widget on its right when dragged.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget *parent = nullptr);

    void setResized(QWidget *target) { m_target = target; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *m_target = nullptr;
    int m_pressX = 0;
    int m_pressWidth = 0;
};
