#pragma once

namespace kev {

// Sets a rate that has no termios code (14400, 28800) through termios2. Kept
// apart because <asm/termbits.h> cannot share a unit with <termios.h>.
bool SetCustomSpeed(int fd, int baudRate);

} // namespace kev
