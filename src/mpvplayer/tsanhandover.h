#pragma once

// Qt's event queue passes work between threads through atomics that
// ThreadSanitizer cannot see, Qt not being built with it. Where an object of
// ours travels through that queue, these tell the sanitizer about the
// hand-over; in every other build they are nothing.
#if defined(__SANITIZE_THREAD__)
#define QUORVIN_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVIN_TSAN 1
#endif
#endif

#ifdef QUORVIN_TSAN
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#endif

namespace tsan {

// On the sending thread, after its last write that the receiver reads.
inline void handOver([[maybe_unused]] void *object)
{
#ifdef QUORVIN_TSAN
    __tsan_release(object);
#endif
}

// On the receiving thread, before its first read.
inline void takeOver([[maybe_unused]] void *object)
{
#ifdef QUORVIN_TSAN
    __tsan_acquire(object);
#endif
}

} // namespace tsan
