#include "sim/PtyLine.h"

// The kernel's own termios2; it cannot share a unit with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kev::sim {

int LineSpeedOf(int fd) {
    // termios2 holds the rate itself, standard or not (BOTHER for 14400 and
    // 28800). The parity bits are no use: a pseudo-terminal clears PARENB and
    // PARODD whatever the tool sets, so parity can never be told apart here.
    struct termios2 tio {};
    if (fd < 0 || ::ioctl(fd, TCGETS2, &tio) != 0)
        return 0;
    // An input speed of 0 means "as the output".
    if (tio.c_ispeed != 0 && tio.c_ispeed != tio.c_ospeed)
        return -1;
    return static_cast<int>(tio.c_ospeed);
}

LineFormat LineFormatOf(int fd) {
    struct termios2 tio {};
    if (fd < 0 || ::ioctl(fd, TCGETS2, &tio) != 0)
        return {};
    return {LineSpeedOf(fd), (tio.c_cflag & CSTOPB) ? 2 : 1};
}

} // namespace kev::sim
