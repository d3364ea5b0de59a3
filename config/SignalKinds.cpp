/*
 * Reads, writes and fills the 32 bytes of block 4 that give each window its signalling kind, and
 * works out what a window's tile shows from one stored byte. Bytes are copied as stored, so a byte
 * above 5 comes through a read and a store unchanged.
 */
#include "config/SignalKinds.h"

#include <algorithm>

namespace kev::signalling {

namespace {
constexpr std::size_t KindsAt = BlockTable[4].offset; // window k + 1 at KindsAt + k
}

std::uint8_t NextKindOnClick(std::uint8_t stored) {
    // The sum is an int, so 255 gives 256 and goes to Absent; 1 gives 2, and 3 gives 4 and so
    // Absent.
    return stored + 1 >= 4 ? std::uint8_t{Absent} : static_cast<std::uint8_t>(stored + 1);
}

TileColour TileColourOf(std::uint8_t stored) {
    if (!IsKind(stored))
        return {255, 255, 255};
    const SignalKindInfo& info = SignalKindTable[stored];
    return {info.red, info.green, info.blue};
}

std::string TileCaption(int window, std::uint8_t stored) {
    const std::string number = std::to_string(window);
    // Window 7 with stored 9 reads "7 (9)"; with stored 2 it reads just "7".
    return IsKind(stored) ? number : number + " (" + std::to_string(stored) + ")";
}

Front FrontOf(int windowCount) {
    switch (windowCount) {
    case 32:
        return Front::Normal;
    case 24:
        return Front::Wide24;
    case 16:
        return Front::Wide16;
    default:
        return Front::Unchanged;
    }
}

SignalKinds ReadSignalKinds(const ConfigImage& image) {
    SignalKinds kinds;
    std::copy_n(image.begin() + KindsAt, WindowCount, kinds.kind.begin());
    return kinds;
}

void StoreSignalKinds(ConfigImage& image, const SignalKinds& kinds) {
    std::copy(kinds.kind.begin(), kinds.kind.end(), image.begin() + KindsAt);
}

void DefaultSignalKinds(ConfigImage& image) {
    FillSignalKinds(image, Indication);
}

void FillSignalKinds(ConfigImage& image, SignalKind kind) {
    std::fill_n(image.begin() + KindsAt, WindowCount, kind);
}

} // namespace kev::signalling
