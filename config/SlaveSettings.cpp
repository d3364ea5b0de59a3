#include "config/SlaveSettings.h"

namespace kev::slave {

void DefaultSlaveSettings(ConfigImage& image) {
    const SpeedRow& speed = SpeedTable[0];
    image[AddressOffset] = 1;
    image[SpeedCodeOffset] = speed.code;
    image[LineFormatOffset] = TwoStopBits | NoParity;
    image[SpeedExtra1Offset] = speed.extra1;
    image[SpeedExtra2Offset] = speed.extra2;
    image[Reserved1Offset] = 0;
    image[Reserved2Offset] = 0;
}

} // namespace kev::slave
