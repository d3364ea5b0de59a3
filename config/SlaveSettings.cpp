/*
 * Moves block 1 (the panel's slave address, line speed code and line format byte) between the
 * configuration image and SlaveSettings, and builds the speed list a page shows. Reading keeps
 * every raw byte and bit that no control owns, so that it can be shown. Storing rewrites only the
 * address, the speed's three bytes when the speed is listed, and the line format;
 * DefaultSlaveSettings alone zeroes the last two bytes. Speed codes are derived from baud rates,
 * so a stored code is recognised only when some listed speed yields it.
 */
#include "config/SlaveSettings.h"

#include "base/LineSpeeds.h"
#include "base/Numbers.h"

#include <algorithm>

namespace kev::slave {

namespace {

constexpr std::size_t Start = BlockTable[1].offset;
constexpr std::size_t AddressAt = Start + 0;
constexpr std::size_t SpeedCodeAt = Start + 1;
constexpr std::size_t LineFormatAt = Start + 2;
constexpr std::size_t SpeedExtra1At = Start + 3;
constexpr std::size_t SpeedExtra2At = Start + 4;
constexpr std::size_t Reserved1At = Start + 5; // carried through, zeroed by a new configuration
constexpr std::size_t Reserved2At = Start + 6;

constexpr std::uint8_t TwoStopBits = 0x08;
constexpr std::uint8_t ParityMask = 0x30;
constexpr std::uint8_t NoParityBits = 0x00;
constexpr std::uint8_t EvenParityBits = 0x20;
constexpr std::uint8_t OddParityBits = 0x30;

// The same two values go with every speed.
constexpr std::uint8_t SpeedExtra1 = 0x73;
constexpr std::uint8_t SpeedExtra2 = 0x06;

constexpr int CodeOfBaud(int baud) {
    // Integer division: 9600 baud gives 7 372 800 / 153 600 = 48, so code 47; 115 200 gives 4, so
    // code 3.
    return 7372800 / (16 * baud) - 1;
}

constexpr bool EverySpeedHasACode() {
    for (const LineSpeed& s : LineSpeeds)
        if (CodeOfBaud(s.baud) < 0 || CodeOfBaud(s.baud) > 255)
            return false;
    return CodeOfBaud(9600) == 47 && CodeOfBaud(115200) == 3;
}
// Stops the build when a listed speed's code would not fit in the byte it is stored in.
static_assert(EverySpeedHasACode());

int SpeedItemOfCode(std::uint8_t code) {
    for (std::size_t item = 0; item < LineSpeeds.size(); ++item)
        if (CodeOfBaud(LineSpeeds[item].baud) == code)
            return static_cast<int>(item);
    return -1;
}

std::optional<Parity> ParityOf(std::uint8_t lineFormat) {
    switch (lineFormat & ParityMask) {
    case NoParityBits:
        return Parity::None;
    case EvenParityBits:
        return Parity::Even;
    case OddParityBits:
        return Parity::Odd;
    default:
        return std::nullopt;
    }
}

} // namespace

std::uint8_t SpeedCode(int speedItem) {
    return static_cast<std::uint8_t>(
        CodeOfBaud(LineSpeeds.at(static_cast<std::size_t>(speedItem)).baud));
}

SpeedList SpeedListOf(const SlaveSettings& s) {
    SpeedList list;
    for (const LineSpeed& speed : LineSpeeds)
        list.items.emplace_back(speed.item);
    list.selected = s.speedItem;
    if (s.speedItem < 0) {
        list.items.push_back("код " + std::to_string(s.speedCode));
        // The extra item sits just past the listed speeds; SpeedItemOf turns that index back into
        // -1.
        list.selected = static_cast<int>(LineSpeeds.size());
    }
    return list;
}

int SpeedItemOf(int listItem) {
    return listItem >= 0 && listItem < static_cast<int>(LineSpeeds.size()) ? listItem : -1;
}

SlaveSettings ReadSlaveSettings(const ConfigImage& image) {
    SlaveSettings s;
    s.address = image[AddressAt];
    s.speedCode = image[SpeedCodeAt];
    s.speedItem = SpeedItemOfCode(s.speedCode);
    s.twoStopBits = image[LineFormatAt] & TwoStopBits;
    s.parity = ParityOf(image[LineFormatAt]);
    s.parityBits = image[LineFormatAt] & ParityMask;
    // Everything but the parity and stop bits: a format byte 0x2B reads as two stop bits, even
    // parity (0x20) and other bits 0x03.
    s.otherFormatBits =
        static_cast<std::uint8_t>(image[LineFormatAt] & ~(ParityMask | TwoStopBits));
    std::copy(image.begin() + SpeedExtra1At, image.begin() + Reserved2At + 1, s.tail.begin());
    return s;
}

std::uint8_t ParityBits(Parity parity) {
    switch (parity) {
    case Parity::Even:
        return EvenParityBits;
    case Parity::Odd:
        return OddParityBits;
    case Parity::None:
        break;
    }
    return NoParityBits;
}

void StoreSlaveSettings(ConfigImage& image, const SlaveSettings& s) {
    image[AddressAt] = s.address;
    // Item -1 leaves the stored code and its two companion bytes untouched, so an unlisted speed
    // survives a store.
    if (s.speedItem >= 0) {
        image[SpeedCodeAt] = SpeedCode(s.speedItem);
        image[SpeedExtra1At] = SpeedExtra1;
        image[SpeedExtra2At] = SpeedExtra2;
    }
    std::uint8_t format = s.twoStopBits ? TwoStopBits : 0;
    // An unknown parity adds no bits, so the byte is stored as no parity.
    if (s.parity)
        format |= ParityBits(*s.parity);
    image[LineFormatAt] = format;
}

std::string CorrectedAddressText(const std::string& text) {
    const int value = LeadingInteger(text);
    if (value < 1)
        return "1";
    if (value > 255)
        return "255";
    return "";
}

void DefaultSlaveSettings(ConfigImage& image) {
    StoreSlaveSettings(image, SlaveSettings{});
    image[Reserved1At] = 0;
    image[Reserved2At] = 0;
}

} // namespace kev::slave
