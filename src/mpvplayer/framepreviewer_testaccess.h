#pragma once

#include "framepreviewershared.h"

#include <mpvplayer/framepreviewer.h>

// What tests reach behind the previewer's public face. Only tests include it.
struct FramePreviewerTestAccess {
    // Calls hook on the worker thread with the time of each job the worker
    // takes (OpenOnly for the opening of a file), before it works on it: a
    // hook that blocks holds the worker there. Set before the first file.
    static void setJobTaken(FramePreviewer &previewer, std::function<void(qint64)> hook)
    {
        previewer.m_shared->jobTaken = std::move(hook);
    }
};
