#pragma once

#include <QString>
#include <cstdint>
#include <mpv/client.h>
#include <mpvplayer/libmpv.h>

// Run-time binding of the libmpv client API. The engine is never linked: its
// library is opened by file name and every entry point is looked up by name,
// so a machine without the engine still runs the program (without playback).
//
// The binding is process-wide. It is written only by loadLibMpv and
// unloadLibMpv, which the player calls while it holds no engine handle; while a
// handle exists the slots are only read: on the main thread, and on the frame
// previewer's worker, whose previewer holds a use of the binding
// (acquireLibMpv) until that thread has ended.

// X-macro of the 43 client entry points in the order the loader resolves them.
// The second argument says whether a library without that function is refused.
#define QUORVIN_MPV_CLIENT_ENTRY_POINTS(X)                                                         \
    X(mpv_client_api_version, true)                                                                \
    X(mpv_error_string, true)                                                                      \
    X(mpv_free, true)                                                                              \
    X(mpv_client_name, true)                                                                       \
    X(mpv_client_id, true)                                                                         \
    X(mpv_create, true)                                                                            \
    X(mpv_initialize, true)                                                                        \
    X(mpv_destroy, true)                                                                           \
    X(mpv_terminate_destroy, true)                                                                 \
    X(mpv_create_client, false)                                                                    \
    X(mpv_create_weak_client, true)                                                                \
    X(mpv_load_config_file, true)                                                                  \
    X(mpv_get_time_us, true)                                                                       \
    X(mpv_free_node_contents, true)                                                                \
    X(mpv_set_option, true)                                                                        \
    X(mpv_set_option_string, true)                                                                 \
    X(mpv_command, true)                                                                           \
    X(mpv_command_node, true)                                                                      \
    X(mpv_command_ret, true)                                                                       \
    X(mpv_command_string, true)                                                                    \
    X(mpv_command_async, true)                                                                     \
    X(mpv_command_node_async, true)                                                                \
    X(mpv_abort_async_command, true)                                                               \
    X(mpv_set_property, true)                                                                      \
    X(mpv_set_property_string, true)                                                               \
    X(mpv_set_property_async, true)                                                                \
    X(mpv_get_property, true)                                                                      \
    X(mpv_get_property_string, true)                                                               \
    X(mpv_get_property_osd_string, true)                                                           \
    X(mpv_get_property_async, true)                                                                \
    X(mpv_observe_property, true)                                                                  \
    X(mpv_unobserve_property, true)                                                                \
    X(mpv_event_name, true)                                                                        \
    X(mpv_event_to_node, true)                                                                     \
    X(mpv_request_event, true)                                                                     \
    X(mpv_request_log_messages, true)                                                              \
    X(mpv_wait_event, true)                                                                        \
    X(mpv_wakeup, true)                                                                            \
    X(mpv_set_wakeup_callback, true)                                                               \
    X(mpv_wait_async_requests, true)                                                               \
    X(mpv_hook_add, true)                                                                          \
    X(mpv_hook_continue, true)                                                                     \
    X(mpv_get_wakeup_pipe, true)

// One slot per entry point, typed after libmpv's own declaration.
struct MpvClientApi {
#define QUORVIN_MPV_SLOT(name, required) decltype(&::name) name = nullptr;
    QUORVIN_MPV_CLIENT_ENTRY_POINTS(QUORVIN_MPV_SLOT)
#undef QUORVIN_MPV_SLOT
};

// The process-wide entry-point table. Every slot is empty while no library is loaded.
// Several players share it: they take it with acquireLibMpv and give it back
// with releaseLibMpv, never with unloadLibMpv, so one player going away cannot
// empty the table under another one's running engine.
extern MpvClientApi libmpv;

// libmpv's own error codes, as the binding and the player report them.
namespace mpvcode {
inline constexpr int32_t Success = MPV_ERROR_SUCCESS;                    // 0
inline constexpr int32_t Uninitialized = MPV_ERROR_UNINITIALIZED;        // -3
inline constexpr int32_t InvalidParameter = MPV_ERROR_INVALID_PARAMETER; // -4
inline constexpr int32_t Unsupported = MPV_ERROR_UNSUPPORTED;            // -18
inline constexpr int32_t Generic = MPV_ERROR_GENERIC;                    // -20
} // namespace mpvcode

// Loads the engine library and resolves the table. An empty path selects the
// platform's default file; any other path is handed to the loader unchanged.
// Returns 0, -20 when the file cannot be loaded, or -18 when a required entry
// point is missing (the library is then released and every slot emptied).
int32_t loadLibMpv(const QString &path);

// Releases the library (the handle is forgotten only if the release succeeds)
// and empties every slot.
void unloadLibMpv();

// Counts one more user of the binding, loading the library first when none is
// loaded (with loadLibMpv's answer: 0, -20 or -18). A failed load counts no
// user. While the library is loaded the path is not looked at: every user
// shares the one table.
int32_t acquireLibMpv(const QString &path);

// Counts one user less; the last one unloads the library.
void releaseLibMpv();

// True while a library handle is held.
bool isLibMpvLoaded();

// mpv_create with the numeric locale set to "C", which libmpv insists on.
mpv_handle *createEngineHandle();

// The file name the binding opens for an empty path.
QString defaultLibMpvPath();
