#include "base/Interruption.h"

#include <atomic>
#include <csignal>

namespace kev {

namespace {

// A lock-free atomic is as safe to store from a signal handler as sig_atomic_t.
std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

void NoteInterruption(int signal) noexcept {
    noted.store(signal);
}

int InterruptionSignal() noexcept {
    return noted.load();
}

void ThrowIfInterrupted() {
    if (InterruptionSignal() != 0)
        throw Interrupted();
}

} // namespace kev
