#include "config/DeviceOptions.h"

namespace kev::device {

namespace {
// Every item ends in a space and the Cyrillic letter es.
std::vector<std::string> SecondsItems(int first, int last, int step) {
    std::vector<std::string> items;
    for (int s = first; s <= last; s += step)
        items.push_back(std::to_string(s) + " с");
    return items;
}
} // namespace

std::vector<std::string> LineTimeoutItems() {
    return SecondsItems(1, 60, 1);
}
std::vector<std::string> ReceiptTimeoutItems() {
    return SecondsItems(5, 60, 5);
}

void DefaultDeviceOptions(Workspace& ws) {
    ConfigImage& im = ws.image;
    const ModelVariant& row = ModelVariants[0];
    im[InputModulesOffset] = row.inputModules;
    im[RelayModulesOffset] = row.relayModules;
    im[WindowCountOffset] = row.windowCount;
    im[LineTimeoutOffset] = 0;
    im[ReceiptTimeoutOffset] = 0;
    std::uint8_t& flags = im[OptionFlagsOffset];
    flags = static_cast<std::uint8_t>((flags & 0xF0) | (1u << FixConfigBit));
    for (std::size_t i = SpareFirst; i <= SpareLast; ++i)
        im[i] = 0;
    ws.DeviceFamily = Family07;
}

} // namespace kev::device
