#pragma once
// A command-line run asked to stop (Ctrl-C, SIGTERM, SIGHUP): the signal is
// only noted, and the command stops at its next step, closing the port the
// orderly way on its way out. The window never notes one.

#include <stdexcept>

namespace kev {

// Safe inside a signal handler.
void NoteInterruption(int signal) noexcept;
// The signal that asked to stop, 0 while none did.
int InterruptionSignal() noexcept;

class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("Прервано") {}
};
void ThrowIfInterrupted();

} // namespace kev
