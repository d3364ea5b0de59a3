#pragma once
// The line speeds a panel and the tool's port both offer, as their lists show
// them: the number ahead of "бод" is the speed, the spacing lines the units up.

#include <array>

namespace kev {

struct LineSpeed {
    const char* item; // spaces included
    int baud;
};

inline constexpr std::array<LineSpeed, 7> LineSpeeds{{
    {"9600     бод", 9600},
    {"14400   бод", 14400},
    {"19200   бод", 19200},
    {"28800   бод", 28800},
    {"38400   бод", 38400},
    {"57600   бод", 57600},
    {"115200 бод", 115200},
}};

// The list position of a speed; -1 for a speed the list lacks.
constexpr int SpeedIndex(int baud) {
    for (int i = 0; i < static_cast<int>(LineSpeeds.size()); ++i)
        if (LineSpeeds[i].baud == baud)
            return i;
    return -1;
}

} // namespace kev
