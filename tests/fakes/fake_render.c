/* A stand-in for the engine library's render API whose render context can
 * never be made, for tests of a renderer that cannot start. It has no client
 * API: the tests pair it with a real engine handle. Calls are counted, as in
 * fake_libmpv.c. */

#include <mpv/render.h>
#include <stdatomic.h>
#include <string.h>

#define QUORVIN_FAKE_EXPORT __attribute__((visibility("default")))

/* Not a code the renderers make up themselves. */
#define QUORVIN_FAKE_RENDER_ERROR MPV_ERROR_NOT_IMPLEMENTED

static atomic_int createCalls;
static atomic_int otherCalls;

QUORVIN_FAKE_EXPORT int quorvin_fake_render_calls(const char *name)
{
    return strcmp(name, "mpv_render_context_create") == 0 ? atomic_load(&createCalls)
                                                          : atomic_load(&otherCalls);
}

QUORVIN_FAKE_EXPORT int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv,
                                                  mpv_render_param *params)
{
    (void)mpv;
    (void)params;
    atomic_fetch_add(&createCalls, 1);
    *res = NULL;
    return QUORVIN_FAKE_RENDER_ERROR;
}

QUORVIN_FAKE_EXPORT int mpv_render_context_set_parameter(mpv_render_context *ctx,
                                                         mpv_render_param param)
{
    (void)ctx;
    (void)param;
    atomic_fetch_add(&otherCalls, 1);
    return MPV_ERROR_GENERIC;
}

QUORVIN_FAKE_EXPORT int mpv_render_context_get_info(mpv_render_context *ctx, mpv_render_param param)
{
    (void)ctx;
    (void)param;
    atomic_fetch_add(&otherCalls, 1);
    return MPV_ERROR_GENERIC;
}

QUORVIN_FAKE_EXPORT void mpv_render_context_set_update_callback(mpv_render_context *ctx,
                                                                mpv_render_update_fn callback,
                                                                void *callback_ctx)
{
    (void)ctx;
    (void)callback;
    (void)callback_ctx;
    atomic_fetch_add(&otherCalls, 1);
}

QUORVIN_FAKE_EXPORT uint64_t mpv_render_context_update(mpv_render_context *ctx)
{
    (void)ctx;
    atomic_fetch_add(&otherCalls, 1);
    return 0;
}

QUORVIN_FAKE_EXPORT int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params)
{
    (void)ctx;
    (void)params;
    atomic_fetch_add(&otherCalls, 1);
    return MPV_ERROR_GENERIC;
}

QUORVIN_FAKE_EXPORT void mpv_render_context_report_swap(mpv_render_context *ctx)
{
    (void)ctx;
    atomic_fetch_add(&otherCalls, 1);
}

QUORVIN_FAKE_EXPORT void mpv_render_context_free(mpv_render_context *ctx)
{
    (void)ctx;
    atomic_fetch_add(&otherCalls, 1);
}
