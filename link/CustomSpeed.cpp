#include "link/CustomSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kev {

bool SetCustomSpeed(int fd, int baudRate) {
    struct termios2 tio {};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    // Input and output rate both: the input bits would otherwise keep the old code.
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(baudRate);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace kev
