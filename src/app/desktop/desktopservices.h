#pragma once

#include <memory>

class MainWindow;
class MprisService;
class ScreenSaverInhibitor;

// What the desktop session offers a media player, wired to the main window's
// playback controller: the media-player interface on the session bus, and a
// screen that does not blank while a video plays. Made after the windows and
// gone before them.
class DesktopServices {
public:
    explicit DesktopServices(MainWindow *window);
    ~DesktopServices();
    DesktopServices(const DesktopServices &) = delete;
    DesktopServices &operator=(const DesktopServices &) = delete;

private:
    std::unique_ptr<MprisService> m_mpris;
    std::unique_ptr<ScreenSaverInhibitor> m_inhibitor;
};
