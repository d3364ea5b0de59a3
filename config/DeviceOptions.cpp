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

int FindVariantRow(const ConfigImage& image, std::int32_t family) {
    for (std::size_t row = 0; row < ModelVariants.size(); ++row) {
        const ModelVariant& v = ModelVariants[row];
        if (v.inputModules == image[InputModulesOffset] &&
            v.relayModules == image[RelayModulesOffset] &&
            v.windowCount == image[WindowCountOffset] && v.family == family)
            return static_cast<int>(row);
    }
    return -1;
}

void ApplyVariant(Workspace& ws, int row) {
    const ModelVariant& v = ModelVariants.at(static_cast<std::size_t>(row));
    ws.image[InputModulesOffset] = v.inputModules;
    ws.image[RelayModulesOffset] = v.relayModules;
    ws.image[WindowCountOffset] = v.windowCount;
    ws.DeviceFamily = v.family;
}

std::string WindowText(int windowCount) {
    switch (windowCount) {
    case 32:
        return "32 окна";
    case 24:
        return "24 окна";
    case 16:
        return "16 окон";
    default:
        return "";
    }
}

bool TestOption(const ConfigImage& image, OptionBit bit) {
    return (image[OptionFlagsOffset] >> bit) & 1u;
}

void SetOption(ConfigImage& image, OptionBit bit, bool on) {
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    std::uint8_t& flags = image[OptionFlagsOffset];
    flags = on ? (flags | mask) : static_cast<std::uint8_t>(flags & ~mask);
}

int LineTimeoutItem(std::uint8_t seconds) {
    const int item = seconds - 1;
    return item >= 0 && item < 60 ? item : -1;
}

int ReceiptTimeoutItem(std::uint8_t seconds) {
    const int item = seconds / 5 - 1;
    return item >= 0 && item < 12 ? item : -1;
}

std::uint8_t LineTimeoutToStore(bool on, int item) {
    return on ? static_cast<std::uint8_t>(item + 1) : 0;
}

std::uint8_t ReceiptTimeoutToStore(bool on, const std::string& itemText) {
    if (!on)
        return 0;
    int seconds = 0;
    for (char c : itemText) {
        if (c < '0' || c > '9' || seconds > 255)
            break;
        seconds = seconds * 10 + (c - '0');
    }
    return static_cast<std::uint8_t>(seconds);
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
