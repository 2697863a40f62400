// Preloaded into the program to make one start-up order certain: the first
// thread the program starts through the C++ library (std::thread, std::async:
// its own workers, not Qt's or the toolkit's threads) must begin opening a
// library before the thread that started it goes on. Whatever that worker
// does before its first library call has then happened before the program's
// next step, whichever step that is: the order a loaded machine produces only
// now and then.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef int (*CreateFunction)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
typedef void *(*OpenFunction)(const char *, int);
typedef void *(*Routine)(void *);

static sem_t libraryOpening;
static atomic_int gateTaken;
static atomic_int libraryOpeningPosted;
static _Thread_local int onGatedThread;

struct GatedStart {
    Routine routine;
    void *argument;
};

__attribute__((constructor)) static void startGateInit(void)
{
    sem_init(&libraryOpening, 0, 0);
}

static void *startGated(void *start)
{
    struct GatedStart gated = *(struct GatedStart *)start;
    free(start);
    onGatedThread = 1;
    return gated.routine(gated.argument);
}

static int startedByTheCppLibrary(Routine routine)
{
    Dl_info info;
    return dladdr((void *)routine, &info) != 0 && info.dli_fname != NULL &&
           strstr(info.dli_fname, "libstdc++") != NULL;
}

__attribute__((visibility("default"))) int
pthread_create(pthread_t *thread, const pthread_attr_t *attributes, Routine routine, void *argument)
{
    static CreateFunction next;
    if (!next) {
        next = (CreateFunction)dlsym(RTLD_NEXT, "pthread_create");
    }
    if (!startedByTheCppLibrary(routine) || atomic_exchange(&gateTaken, 1)) {
        return next(thread, attributes, routine, argument);
    }
    struct GatedStart *start = malloc(sizeof *start);
    if (!start) {
        return EAGAIN;
    }
    start->routine = routine;
    start->argument = argument;
    const int result = next(thread, attributes, startGated, start);
    if (result != 0) {
        free(start);
        return result;
    }
    // Bounded only so that a worker that never opens a library fails the test
    // instead of hanging it.
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 60;
    int waited;
    while ((waited = sem_timedwait(&libraryOpening, &deadline)) != 0 && errno == EINTR) {
    }
    if (waited != 0) {
        fputs("start gate: the worker opened no library\n", stderr);
    }
    return result;
}

__attribute__((visibility("default"))) void *dlopen(const char *file, int mode)
{
    static OpenFunction next;
    if (!next) {
        next = (OpenFunction)dlsym(RTLD_NEXT, "dlopen");
    }
    if (file && onGatedThread && !atomic_exchange(&libraryOpeningPosted, 1)) {
        sem_post(&libraryOpening);
    }
    return next(file, mode);
}
