// Preloaded into the program to make one start-up order certain: the first
// thread the program makes must begin opening a library before the thread
// that made it goes on. A program that builds its application object right
// after starting a worker then always loses the race a loaded machine loses
// only now and then, so whatever the worker does before its first library
// call has happened before the application object exists.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdatomic.h>
#include <stdio.h>
#include <time.h>

typedef int (*CreateFunction)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
typedef void *(*OpenFunction)(const char *, int);

static sem_t libraryOpening;
static atomic_int firstThreadStarted;
static atomic_int libraryOpeningPosted;
static pthread_t gatedThread;

__attribute__((constructor)) static void startGateInit(void)
{
    sem_init(&libraryOpening, 0, 0);
}

__attribute__((visibility("default"))) int pthread_create(pthread_t *thread,
                                                          const pthread_attr_t *attributes,
                                                          void *(*routine)(void *), void *argument)
{
    static CreateFunction next;
    if (!next) {
        next = (CreateFunction)dlsym(RTLD_NEXT, "pthread_create");
    }
    const int first = !atomic_exchange(&firstThreadStarted, 1);
    if (first) {
        gatedThread = pthread_self();
    }
    const int result = next(thread, attributes, routine, argument);
    if (first && result == 0) {
        // Bounded only so that a program that never opens a library on its
        // first thread fails the test instead of hanging it.
        struct timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += 60;
        int waited;
        while ((waited = sem_timedwait(&libraryOpening, &deadline)) != 0 && errno == EINTR) {
        }
        if (waited != 0) {
            fputs("start gate: the first thread opened no library\n", stderr);
        }
    }
    return result;
}

__attribute__((visibility("default"))) void *dlopen(const char *file, int mode)
{
    static OpenFunction next;
    if (!next) {
        next = (OpenFunction)dlsym(RTLD_NEXT, "dlopen");
    }
    if (file && atomic_load(&firstThreadStarted) && !pthread_equal(pthread_self(), gatedThread) &&
        !atomic_exchange(&libraryOpeningPosted, 1)) {
        sem_post(&libraryOpening);
    }
    return next(file, mode);
}
