#include "mainwindow/panellayout.h"

PanelLayout layOutPanel(int clientWidth, const PanelSizes &sizes)
{
    // The bar leaves room for a time label on each side; nothing is hidden or
    // rearranged when the window is too narrow for everything.
    PanelLayout layout;
    layout.progressLeft = sizes.totalTimeWidth + 16;
    layout.progressWidth = clientWidth - 2 * (sizes.totalTimeWidth + 16);
    layout.fullscreenLeft = clientWidth - sizes.buttonWidth - 8;
    layout.speedLeft = layout.fullscreenLeft - sizes.buttonWidth - 8;
    layout.muteLeft = layout.speedLeft - sizes.buttonWidth - 8;
    layout.sliderLeft = layout.muteLeft - sizes.sliderWidth - 8;
    layout.totalTimeLeft = clientWidth - sizes.totalTimeWidth - 8;
    return layout;
}
