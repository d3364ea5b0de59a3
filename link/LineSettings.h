#pragma once
// The line format of an open serial device. Set entirely through termios2: a rate
// without a termios code (14400, 28800) would otherwise leave the input-rate bits
// in a state the next open at a standard rate cannot undo.

#include "base/Parity.h"

namespace kev {

// Raw 8 data bits at baudRate with the stop-bit code and the parity of the link; false
// when the driver refuses them.
bool ApplyLineSettings(int fd, int baudRate, int stopBits, Parity parity);

} // namespace kev
