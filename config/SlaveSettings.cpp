#include "config/SlaveSettings.h"

namespace kev::slave {

int SpeedRowOfCode(std::uint8_t code) {
    for (std::size_t row = 0; row < SpeedTable.size(); ++row)
        if (SpeedTable[row].code == code)
            return static_cast<int>(row);
    return -1;
}

bool HasTwoStopBits(std::uint8_t lineFormat) {
    return lineFormat & TwoStopBits;
}

Parity ParityOf(std::uint8_t lineFormat) {
    switch (lineFormat & ParityMask) {
    case NoParity:
        return Parity::None;
    case EvenParity:
        return Parity::Even;
    case OddParity:
        return Parity::Odd;
    default:
        return Parity::Unknown;
    }
}

std::uint8_t LineFormat(bool twoStopBits, Parity parity) {
    std::uint8_t format = twoStopBits ? TwoStopBits : 0;
    if (parity == Parity::Even)
        format |= EvenParity;
    if (parity == Parity::Odd)
        format |= OddParity;
    return format;
}

void StoreSlaveSettings(ConfigImage& image, std::uint8_t address, int speedRow,
                        std::uint8_t lineFormat) {
    const SpeedRow& speed = SpeedTable.at(static_cast<std::size_t>(speedRow));
    image[AddressOffset] = address;
    image[SpeedCodeOffset] = speed.code;
    image[SpeedExtra1Offset] = speed.extra1;
    image[SpeedExtra2Offset] = speed.extra2;
    image[LineFormatOffset] = lineFormat;
}

long LeadingNumber(const std::string& text) {
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 100000)
            break; // far out of range already; no overflow on long pastes
    }
    return value;
}

std::string CorrectedAddressText(const std::string& text) {
    const long value = LeadingNumber(text);
    if (value < 1)
        return "1";
    if (value > 255)
        return "255";
    return "";
}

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
