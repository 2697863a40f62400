#pragma once

// Where the control panel's right-hand group and the progress bar go for a
// client width, all in 96-DPI pixels. Only lefts and the bar's width change.
struct PanelLayout {
    int progressLeft = 0;
    int progressWidth = 0;
    int fullscreenLeft = 0; // SpeedButton6
    int speedLeft = 0;      // SpeedButton5
    int muteLeft = 0;       // SpeedButton3 and SpeedButton10
    int sliderLeft = 0;     // Image1 and Image2
    int totalTimeLeft = 0;
};

struct PanelSizes {
    int totalTimeWidth = 54;
    int buttonWidth = 32;
    int sliderWidth = 85;
};

PanelLayout layOutPanel(int clientWidth, const PanelSizes &sizes = {});
