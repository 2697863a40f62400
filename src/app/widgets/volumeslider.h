#pragma once

#include "widgets/clickableimage.h"

// The volume slider's backdrop: a picture the pointer sets the volume on, and
// the control that keys and assistive technology use. It holds the volume it
// shows (0 to 100) and asks for changes by signals; what is set comes back
// through setValue.
class VolumeSlider : public ClickableImage {
    Q_OBJECT
public:
    static constexpr int Maximum = 100;
    static constexpr int KeyStep = 5;

    explicit VolumeSlider(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Shows the volume now set and tells assistive technology of it.
    void setValue(int value);

signals:
    // An arrow key: the volume moved by delta.
    void stepRequested(int delta);
    // Home, End, or assistive technology: this volume.
    void valueRequested(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The pictures that take their focus from this one (the fill over it)
    // draw their part of the focus frame.
    void updateFocusFrame();

    int m_value = 0;
};
