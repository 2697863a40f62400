/* A stand-in for the engine library, for tests that must see how the binding
 * and the player treat a library that is incomplete or misbehaves, without
 * starting a real engine. One source builds every variant; the compile definitions below
 * take out or break one thing each:
 *   QUORVIN_FAKE_NO_CREATE_CLIENT  mpv_create_client is not exported
 *   QUORVIN_FAKE_NO_WAIT_EVENT     mpv_wait_event is not exported
 *   QUORVIN_FAKE_INIT_FAILS        mpv_initialize answers QUORVIN_FAKE_INIT_ERROR
 *   QUORVIN_FAKE_CREATE_NULL       mpv_create answers NULL
 *   QUORVIN_FAKE_REFUSE_VF         the "vf" option is refused, as by a build
 *                                  that lacks a filter of the chain
 * Every entry point counts its calls, so a test can tell what was called even
 * after the code under test has released the library (the test keeps its own
 * reference to the same file). */

#include <mpv/client.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

/* Keeps the two helper functions below visible to a symbol lookup even when the library is built
   with hidden visibility. */
#define QUORVIN_FAKE_EXPORT __attribute__((visibility("default")))

/* Any negative code will do; this one is not among those the binding itself
 * reports, so a test can tell the engine's answer from the binding's. */
#define QUORVIN_FAKE_INIT_ERROR MPV_ERROR_EVENT_QUEUE_FULL

/* The single list from which the enumerators and the names are generated, so that one index means
   the same function in both and in the counters. A new entry point that uses COUNT has to be added
   here or it does not compile. Functions that a variant takes out stay listed, and their count
   reads 0 instead of -1. */
#define QUORVIN_FAKE_COUNTED(X)                                                                    \
    X(mpv_client_api_version)                                                                      \
    X(mpv_error_string)                                                                            \
    X(mpv_free)                                                                                    \
    X(mpv_client_name)                                                                             \
    X(mpv_client_id)                                                                               \
    X(mpv_create)                                                                                  \
    X(mpv_initialize)                                                                              \
    X(mpv_destroy)                                                                                 \
    X(mpv_terminate_destroy)                                                                       \
    X(mpv_create_client)                                                                           \
    X(mpv_create_weak_client)                                                                      \
    X(mpv_load_config_file)                                                                        \
    X(mpv_get_time_us)                                                                             \
    X(mpv_free_node_contents)                                                                      \
    X(mpv_set_option)                                                                              \
    X(mpv_set_option_string)                                                                       \
    X(mpv_command)                                                                                 \
    X(mpv_command_node)                                                                            \
    X(mpv_command_ret)                                                                             \
    X(mpv_command_string)                                                                          \
    X(mpv_command_async)                                                                           \
    X(mpv_command_node_async)                                                                      \
    X(mpv_abort_async_command)                                                                     \
    X(mpv_set_property)                                                                            \
    X(mpv_set_property_string)                                                                     \
    X(mpv_set_property_async)                                                                      \
    X(mpv_get_property)                                                                            \
    X(mpv_get_property_string)                                                                     \
    X(mpv_get_property_osd_string)                                                                 \
    X(mpv_get_property_async)                                                                      \
    X(mpv_observe_property)                                                                        \
    X(mpv_unobserve_property)                                                                      \
    X(mpv_event_name)                                                                              \
    X(mpv_event_to_node)                                                                           \
    X(mpv_request_event)                                                                           \
    X(mpv_request_log_messages)                                                                    \
    X(mpv_wait_event)                                                                              \
    X(mpv_wakeup)                                                                                  \
    X(mpv_set_wakeup_callback)                                                                     \
    X(mpv_wait_async_requests)                                                                     \
    X(mpv_hook_add)                                                                                \
    X(mpv_hook_continue)                                                                           \
    X(mpv_get_wakeup_pipe)

/* The prefix keeps the enumerators apart from the functions themselves, whose plain names are
   already declared by the header. */
#define QUORVIN_FAKE_ENUM(name) counted_##name,
/* Numbering starts at 0 with counted_mpv_client_api_version, so counted_total, coming last, equals
   the length of the list and sizes both arrays. */
enum { QUORVIN_FAKE_COUNTED(QUORVIN_FAKE_ENUM) counted_total };
#undef QUORVIN_FAKE_ENUM

/* The # operator makes a string of the argument as written, so the names a test passes in are the
   exact function names. */
#define QUORVIN_FAKE_NAME(name) #name,
static const char *const counted_names[counted_total] = {QUORVIN_FAKE_COUNTED(QUORVIN_FAKE_NAME)};
#undef QUORVIN_FAKE_NAME

/* The player's event thread may call in while the main thread does. */
static atomic_int counters[counted_total];

/* Stands first in the entry points, so a call counts even when it is then refused or answers with
   an error. A misspelt name fails to compile, because the pasted enumerator does not exist. */
#define COUNT(name) atomic_fetch_add(&counters[counted_##name], 1)

/* Answers -1 for a name that is not counted, so a misspelt name in a test
 * cannot pass for "never called". */
QUORVIN_FAKE_EXPORT int quorvin_fake_calls(const char *name)
{
    for (int i = 0; i < counted_total; ++i) {
        /* A null name skips the comparison for all entries and ends at the -1 below. */
        if (name && strcmp(name, counted_names[i]) == 0) {
            return atomic_load(&counters[i]);
        }
    }
    return -1;
}

/* The counters belong to the library and not to a handle, so they carry over from one player to
   the next while the library stays loaded. A test that wants counts from zero calls this first.
   The counters are cleared one after another, so a call made meanwhile on another thread may be
   counted or wiped. */
QUORVIN_FAKE_EXPORT void quorvin_fake_reset(void)
{
    for (int i = 0; i < counted_total; ++i) {
        atomic_store(&counters[i], 0);
    }
}

/* Answers to asynchronous requests wait here until mpv_wait_event hands them
 * out, as the engine's do; an answer that does not fit is dropped. */
#define QUORVIN_FAKE_REPLIES 64

/* One engine instance. mpv_create hands it out zeroed, which means not initialised, no wakeup
   callback and an empty queue. The queue fields have no lock, so requests and mpv_wait_event for
   one handle must not run at the same time on different threads. */
struct mpv_handle {
    int initialized;
    void (*wakeup)(void *);
    void *wakeup_context;
    /* A ring of waiting answers. The entry with the same index in reply_properties holds the
       property data that an answer may point to. */
    mpv_event replies[QUORVIN_FAKE_REPLIES];
    mpv_event_property reply_properties[QUORVIN_FAKE_REPLIES];
    int first_reply;
    /* Runs from 0 to QUORVIN_FAKE_REPLIES. The count tells an empty ring from a full one, which
       two positions alone could not do, as they would be equal in both cases. */
    int reply_count;
    /* Storage for the event last returned by mpv_wait_event, kept outside the ring so that new
       answers cannot overwrite it. */
    mpv_event handed_out;
    mpv_event_property handed_out_property;
};

/* Called on the thread that made the request; the player makes them all on
 * its main thread, where it also drains the events. */
static void queue_reply(mpv_handle *ctx, mpv_event_id id, uint64_t reply_userdata, int error,
                        const char *name)
{
    /* A dropped answer causes no wakeup either, and the request that led here still returns 0. */
    if (!ctx || ctx->reply_count == QUORVIN_FAKE_REPLIES) {
        return;
    }
    /* The first free place after the waiting answers, wrapping at the end: with first_reply 62 and
       three waiting, (62 + 3) % 64 gives slot 1. */
    const int slot = (ctx->first_reply + ctx->reply_count) % QUORVIN_FAKE_REPLIES;
    /* The name is kept as a pointer and not copied, so the caller's string has to live until the
       answer has been used. */
    ctx->reply_properties[slot] = (mpv_event_property){.name = name, .format = MPV_FORMAT_NONE};
    /* A property read is the one kind of answer that carries data here; the others have NULL, and
       mpv_wait_event relies on that to tell them apart. */
    ctx->replies[slot] = (mpv_event){
        .event_id = id,
        .error = error,
        .reply_userdata = reply_userdata,
        .data = id == MPV_EVENT_GET_PROPERTY_REPLY ? &ctx->reply_properties[slot] : NULL};
    ++ctx->reply_count;
    /* Comes after the count is raised, so that a callback which looks at the queue at once finds
       the answer. It runs inside the request, before the requesting function has returned to its
       caller. */
    if (ctx->wakeup) {
        ctx->wakeup(ctx->wakeup_context);
    }
}

/* --- Instance life. */

unsigned long mpv_client_api_version(void)
{
    COUNT(mpv_client_api_version);
    /* The version of the header this was compiled with, so a caller built against the same header
       sees matching versions. */
    return MPV_CLIENT_API_VERSION;
}

const char *mpv_error_string(int error)
{
    COUNT(mpv_error_string);
    /* The texts are constants that the caller must not free. Any code other than 0 reads "error",
       including positive ones. */
    return error == 0 ? "success" : "error";
}

void mpv_free(void *data)
{
    COUNT(mpv_free);
    /* Null is accepted, as free does nothing with it. The string getters below return NULL, so a
       caller may pass their result straight on. */
    free(data);
}

const char *mpv_client_name(mpv_handle *ctx)
{
    COUNT(mpv_client_name);
    (void)ctx;
    return "main";
}

int64_t mpv_client_id(mpv_handle *ctx)
{
    COUNT(mpv_client_id);
    (void)ctx;
    return 1;
}

mpv_handle *mpv_create(void)
{
    COUNT(mpv_create);
#ifdef QUORVIN_FAKE_CREATE_NULL
    /* The call has been counted by now, so a test can tell a failed creation from one that was not
       tried. */
    return NULL;
#else
    /* Zeroed memory is what makes the new handle's queue empty and its callback unset; with plain
       malloc those fields would hold garbage. The caller owns the handle and ends it with
       mpv_destroy or mpv_terminate_destroy. */
    return calloc(1, sizeof(mpv_handle));
#endif
}

int mpv_initialize(mpv_handle *ctx)
{
    COUNT(mpv_initialize);
#ifdef QUORVIN_FAKE_INIT_FAILS
    (void)ctx;
    /* The handle is neither changed nor released, so the caller still has to destroy it after this
       failure. */
    return QUORVIN_FAKE_INIT_ERROR;
#else
    /* A handle can be initialised once: the first call gives 0, a second one
       MPV_ERROR_INVALID_PARAMETER. */
    if (!ctx || ctx->initialized) {
        return MPV_ERROR_INVALID_PARAMETER;
    }
    ctx->initialized = 1;
    return 0;
#endif
}

void mpv_destroy(mpv_handle *ctx)
{
    COUNT(mpv_destroy);
    /* Answers still waiting go with the handle, and so does the event last handed out, which lives
       inside it. The callback is not called. */
    free(ctx);
}

/* Does the same as mpv_destroy, as there is no core shared between clients to shut down. The
   separate counter lets a test see which of the two was used. */
void mpv_terminate_destroy(mpv_handle *ctx)
{
    COUNT(mpv_terminate_destroy);
    free(ctx);
}

#ifndef QUORVIN_FAKE_NO_CREATE_CLIENT
/* Gives no second client, even where the function is exported. Leaving the function out altogether
   makes a lookup of the symbol fail, which is a different case from a NULL answer. */
mpv_handle *mpv_create_client(mpv_handle *ctx, const char *name)
{
    COUNT(mpv_create_client);
    (void)ctx;
    (void)name;
    return NULL;
}
#endif

mpv_handle *mpv_create_weak_client(mpv_handle *ctx, const char *name)
{
    COUNT(mpv_create_weak_client);
    (void)ctx;
    (void)name;
    return NULL;
}

int mpv_load_config_file(mpv_handle *ctx, const char *filename)
{
    COUNT(mpv_load_config_file);
    (void)ctx;
    (void)filename;
    return 0;
}

int64_t mpv_get_time_us(mpv_handle *ctx)
{
    COUNT(mpv_get_time_us);
    (void)ctx;
    return 0;
}

void mpv_free_node_contents(mpv_node *node)
{
    /* Nothing in this library allocates node contents, so there is nothing to release and the node
       stays as it was. */
    COUNT(mpv_free_node_contents);
    (void)node;
}

/* --- Options and commands: accepted and ignored. */

int mpv_set_option(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    COUNT(mpv_set_option);
    (void)ctx;
    (void)name;
    (void)format;
    (void)data;
    /* The handle is not looked at, so options are taken before and after mpv_initialize alike. */
    return 0;
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data)
{
    COUNT(mpv_set_option_string);
    (void)ctx;
    (void)data;
#ifdef QUORVIN_FAKE_REFUSE_VF
    /* Only the exact name is refused; "vf-add", for example, is still accepted. The name must not
       be null in this variant, since strcmp reads it. */
    if (strcmp(name, "vf") == 0) {
        return MPV_ERROR_OPTION_ERROR;
    }
#endif
    (void)name;
    return 0;
}

int mpv_command(mpv_handle *ctx, const char **args)
{
    COUNT(mpv_command);
    (void)ctx;
    (void)args;
    return 0;
}

int mpv_command_node(mpv_handle *ctx, mpv_node *args, mpv_node *result)
{
    COUNT(mpv_command_node);
    (void)ctx;
    (void)args;
    (void)result;
    return 0;
}

int mpv_command_ret(mpv_handle *ctx, const char **args, mpv_node *result)
{
    COUNT(mpv_command_ret);
    (void)ctx;
    (void)args;
    (void)result;
    return 0;
}

int mpv_command_string(mpv_handle *ctx, const char *args)
{
    COUNT(mpv_command_string);
    (void)ctx;
    (void)args;
    return 0;
}

int mpv_command_async(mpv_handle *ctx, uint64_t reply_userdata, const char **args)
{
    COUNT(mpv_command_async);
    (void)args;
    /* The success is queued before the function returns, so the wakeup callback can run before the
       caller sees the 0. That 0 means the request was taken; the result is the event. */
    queue_reply(ctx, MPV_EVENT_COMMAND_REPLY, reply_userdata, 0, NULL);
    return 0;
}

int mpv_command_node_async(mpv_handle *ctx, uint64_t reply_userdata, mpv_node *args)
{
    COUNT(mpv_command_node_async);
    (void)ctx;
    (void)reply_userdata;
    (void)args;
    return 0;
}

void mpv_abort_async_command(mpv_handle *ctx, uint64_t reply_userdata)
{
    /* Cancels nothing: the answer to mpv_command_async was queued during the request itself and is
       still handed out, with error 0. */
    COUNT(mpv_abort_async_command);
    (void)ctx;
    (void)reply_userdata;
}

/* --- Properties. Reads fail: nothing is loaded, and an answer of 0 would let a
 * caller trust an output it never got. */

int mpv_set_property(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    COUNT(mpv_set_property);
    (void)ctx;
    (void)name;
    (void)format;
    (void)data;
    /* The value is not stored, so reading the property afterwards still fails. */
    return 0;
}

int mpv_set_property_string(mpv_handle *ctx, const char *name, const char *data)
{
    COUNT(mpv_set_property_string);
    (void)ctx;
    (void)name;
    (void)data;
    return 0;
}

int mpv_set_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name,
                           mpv_format format, void *data)
{
    COUNT(mpv_set_property_async);
    (void)format;
    (void)data;
    int error = 0;
#ifdef QUORVIN_FAKE_REFUSE_VF
    if (name && strcmp(name, "vf") == 0) {
        /* The refusal travels in the queued answer while the function itself returns 0. A caller
           that checks the return value alone does not notice it. */
        error = MPV_ERROR_OPTION_ERROR;
    }
#endif
    (void)name;
    queue_reply(ctx, MPV_EVENT_SET_PROPERTY_REPLY, reply_userdata, error, NULL);
    return 0;
}

int mpv_get_property(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    COUNT(mpv_get_property);
    (void)ctx;
    (void)name;
    (void)format;
    (void)data;
    /* The memory behind data is left untouched, so the caller must go by the error and not by what
       it finds there. */
    return MPV_ERROR_PROPERTY_UNAVAILABLE;
}

char *mpv_get_property_string(mpv_handle *ctx, const char *name)
{
    COUNT(mpv_get_property_string);
    (void)ctx;
    (void)name;
    return NULL;
}

char *mpv_get_property_osd_string(mpv_handle *ctx, const char *name)
{
    COUNT(mpv_get_property_osd_string);
    (void)ctx;
    (void)name;
    return NULL;
}

int mpv_get_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name,
                           mpv_format format)
{
    /* The request itself succeeds and the failure comes with the event. The event carries the
       property's name, with format MPV_FORMAT_NONE and no value. */
    COUNT(mpv_get_property_async);
    (void)format;
    /* Reads fail, as the synchronous ones do. */
    queue_reply(ctx, MPV_EVENT_GET_PROPERTY_REPLY, reply_userdata, MPV_ERROR_PROPERTY_UNAVAILABLE,
                name);
    return 0;
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name,
                         mpv_format format)
{
    COUNT(mpv_observe_property);
    (void)mpv;
    (void)reply_userdata;
    (void)name;
    (void)format;
    /* Accepted, but no property-change event follows, not even a first one with the current value:
       the queue receives command, set-property and get-property replies and nothing else. */
    return 0;
}

int mpv_unobserve_property(mpv_handle *mpv, uint64_t registered_reply_userdata)
{
    COUNT(mpv_unobserve_property);
    (void)mpv;
    (void)registered_reply_userdata;
    return 0;
}

/* --- Events: only the answers to asynchronous requests. */

const char *mpv_event_name(mpv_event_id event)
{
    COUNT(mpv_event_name);
    return event == MPV_EVENT_NONE ? "none" : "event";
}

int mpv_event_to_node(mpv_node *dst, mpv_event *src)
{
    COUNT(mpv_event_to_node);
    (void)src;
    if (dst) {
        /* All zeroes mean MPV_FORMAT_NONE, so the caller gets an empty node that owns no memory,
           whatever the event was. */
        memset(dst, 0, sizeof *dst);
    }
    return 0;
}

int mpv_request_event(mpv_handle *ctx, mpv_event_id event, int enable)
{
    COUNT(mpv_request_event);
    (void)ctx;
    (void)event;
    (void)enable;
    /* The choice is not recorded, so replies are delivered even for an event that was switched
       off. */
    return 0;
}

int mpv_request_log_messages(mpv_handle *ctx, const char *min_level)
{
    COUNT(mpv_request_log_messages);
    (void)ctx;
    (void)min_level;
    return 0;
}

#ifndef QUORVIN_FAKE_NO_WAIT_EVENT
/* Does not wait, whatever the timeout: with an empty queue it returns at once. A loop that drains
   the events has to end at MPV_EVENT_NONE, because the function does not return NULL. */
mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    COUNT(mpv_wait_event);
    (void)timeout;
    /* One event shared by all handles, so it can be returned even when ctx is null. Callers must
       not change it. */
    static mpv_event none = {.event_id = MPV_EVENT_NONE};
    if (!ctx || ctx->reply_count == 0) {
        return &none;
    }
    /* Copied out: the answer stays valid until the next call, as the
     * engine's do, while the queue takes new ones. */
    ctx->handed_out = ctx->replies[ctx->first_reply];
    /* The copied event still points into the ring, at a slot that the next request may overwrite
       once it is freed below. The property is therefore copied too and the pointer moved to the
       copy. */
    if (ctx->handed_out.data) {
        ctx->handed_out_property = ctx->reply_properties[ctx->first_reply];
        ctx->handed_out.data = &ctx->handed_out_property;
    }
    /* The slot is given up after both copies are made. The position wraps, so slot 63 is followed
       by slot 0. */
    ctx->first_reply = (ctx->first_reply + 1) % QUORVIN_FAKE_REPLIES;
    --ctx->reply_count;
    return &ctx->handed_out;
}
#endif

void mpv_wakeup(mpv_handle *ctx)
{
    COUNT(mpv_wakeup);
    /* Runs the callback directly on the calling thread and queues no event, so a drain that
       follows may find nothing. */
    if (ctx && ctx->wakeup) {
        ctx->wakeup(ctx->wakeup_context);
    }
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    COUNT(mpv_set_wakeup_callback);
    /* A later call replaces the earlier callback, and a null one turns notification off. Answers
       already waiting do not trigger the new callback; it is called with the next answer or by
       mpv_wakeup. */
    if (ctx) {
        ctx->wakeup = cb;
        ctx->wakeup_context = d;
    }
}

void mpv_wait_async_requests(mpv_handle *ctx)
{
    /* Returns at once, since answers are queued while the request is being made and none is
       outstanding afterwards. */
    COUNT(mpv_wait_async_requests);
    (void)ctx;
}

int mpv_hook_add(mpv_handle *ctx, uint64_t reply_userdata, const char *name, int priority)
{
    COUNT(mpv_hook_add);
    (void)ctx;
    (void)reply_userdata;
    (void)name;
    (void)priority;
    /* The hook is accepted but not remembered, so no hook event arrives and mpv_hook_continue has
       nothing to resume. */
    return 0;
}

int mpv_hook_continue(mpv_handle *ctx, uint64_t id)
{
    COUNT(mpv_hook_continue);
    (void)ctx;
    (void)id;
    return 0;
}

int mpv_get_wakeup_pipe(mpv_handle *ctx)
{
    COUNT(mpv_get_wakeup_pipe);
    (void)ctx;
    /* No pipe is offered, which leaves the wakeup callback as the way to learn of new events. */
    return -1;
}
