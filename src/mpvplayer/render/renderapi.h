#pragma once

#include <QString>
#include <mpv/render.h>
#include <mpv/render_gl.h>

// Run-time binding of libmpv's render API, shared by the OpenGL and the SDL
// renderer. It keeps a library handle of its own (a second load of the engine
// file), so the client binding's users and the renderers never unload the
// library under each other.
//
// Loaded and unloaded on the thread that builds and destroys the renderers
// (the main thread); read by the render threads only while a renderer that
// holds the binding exists.

#define QUORVIN_MPV_RENDER_ENTRY_POINTS(X)                                                         \
    X(mpv_render_context_create)                                                                   \
    X(mpv_render_context_set_parameter)                                                            \
    X(mpv_render_context_get_info)                                                                 \
    X(mpv_render_context_set_update_callback)                                                      \
    X(mpv_render_context_update)                                                                   \
    X(mpv_render_context_render)                                                                   \
    X(mpv_render_context_report_swap)                                                              \
    X(mpv_render_context_free)

struct MpvRenderApi {
#define QUORVIN_MPV_RENDER_SLOT(name) decltype(&::name) name = nullptr;
    QUORVIN_MPV_RENDER_ENTRY_POINTS(QUORVIN_MPV_RENDER_SLOT)
#undef QUORVIN_MPV_RENDER_SLOT
};

// Every slot is empty while the render binding is not loaded.
extern MpvRenderApi libmpvRender;

namespace mpvplayer {

// Counts one more user of the render binding, loading the library (an empty
// path selects the platform's default engine file) when no user holds it.
// Answers false, counting nobody, when the file or one of the eight entry
// points is missing.
bool acquireRenderApi(const QString &path);

// Counts one user less; the last one releases the library and empties the slots.
void releaseRenderApi();

// True while a handle is held and all eight entry points are resolved.
bool isRenderApiLoaded();

} // namespace mpvplayer
