#include "link/LineSettings.h"

// The kernel's own termios2; it cannot share a unit with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kev {

namespace {

// The kernel's code for a rate, or BOTHER for a rate that has none.
unsigned RateCode(int baudRate) {
    static const struct {
        int baud;
        unsigned code;
    } codes[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},    {9600, B9600},
                 {19200, B19200},   {38400, B38400},   {57600, B57600},  {115200, B115200},
                 {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto& c : codes)
        if (c.baud == baudRate)
            return c.code;
    return BOTHER;
}

} // namespace

bool ApplyLineSettings(int fd, int baudRate, int stopBits, Parity parity) {
    struct termios2 tio {};
    if (baudRate <= 0 || ::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    // Raw: no line editing, no echo, no character translation, no flow control.
    tio.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    if (parity != Parity::None) {
        tio.c_cflag |= PARENB;
        if (parity == Parity::Odd)
            tio.c_cflag |= PARODD;
        tio.c_iflag |= INPCK;
    }
    if (stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;

    const unsigned code = RateCode(baudRate);
    tio.c_cflag |= code | (code << IBSHIFT);
    tio.c_ispeed = tio.c_ospeed = static_cast<unsigned>(baudRate);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace kev
