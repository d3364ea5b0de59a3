/*
 * Reads and writes block 0 of the image (module counts, window count, option flags and timeouts)
 * through DeviceOptions. ReadDeviceOptions unpacks the block and StoreDeviceOptions packs it back;
 * the store keeps the flag byte's high four bits and leaves byte 4 and the spare bytes untouched.
 * ApplyVariant and DefaultDeviceOptions go through that pair and also set the workspace's family.
 * The timeout lists build the seconds choices a page offers, and the text helpers form captions
 * for variants the table does not list.
 */
#include "config/DeviceOptions.h"

#include <algorithm>

namespace kev::device {

namespace {

constexpr std::size_t Start = BlockTable[0].offset;
constexpr std::size_t InputModulesAt = Start + 0;
constexpr std::size_t RelayModulesAt = Start + 1;
constexpr std::size_t WindowCountAt = Start + 2;
constexpr std::size_t OptionFlagsAt = Start + 3;
constexpr std::size_t Byte4At = Start + 4; // not edited by any page
constexpr std::size_t LineTimeoutAt = Start + 5;
constexpr std::size_t ReceiptTimeoutAt = Start + 6;
constexpr std::size_t SpareFirst = Start + 7; // zeroed by a new configuration
constexpr std::size_t SpareEnd = Start + BlockTable[0].length;

constexpr std::uint8_t FixConfigBit = 0x01;
constexpr std::uint8_t MBusMasterBit = 0x02;
constexpr std::uint8_t ExtUnsetOnlyBit = 0x04;
constexpr std::uint8_t AutoUnsetBit = 0x08;
constexpr std::uint8_t PanelsOwnBits = 0xF0;

// Every item ends in a space and the Cyrillic letter es. A stored value the
// regular items lack gets an item of its own in order, so a save keeps it.
TimeoutList SecondsList(int first, int last, int step, std::uint8_t stored, std::uint8_t kept,
                        std::uint8_t fallback) {
    std::vector<int> values;
    for (int s = first; s <= last; s += step)
        values.push_back(s);
    const bool regular = std::find(values.begin(), values.end(), kept) != values.end();
    // The shown value is the stored value if nonzero; otherwise kept, if it is a regular item;
    // otherwise the fallback. On the receipt list (5 to 60, step 5), a stored 7 is not regular, so
    // it is inserted and becomes item 1.
    const int shown = stored != 0 ? stored : regular ? kept : fallback;
    if (std::find(values.begin(), values.end(), shown) == values.end())
        values.insert(std::upper_bound(values.begin(), values.end(), shown), shown);
    TimeoutList list;
    for (int s : values) {
        list.items.push_back(std::to_string(s) + " с");
        list.seconds.push_back(static_cast<std::uint8_t>(s));
        // selected becomes the index of the shown value, which the list always contains by this
        // point.
        if (s == shown)
            list.selected = static_cast<int>(list.seconds.size()) - 1;
    }
    return list;
}

} // namespace

DeviceOptions ReadDeviceOptions(const ConfigImage& image) {
    const std::uint8_t flags = image[OptionFlagsAt];
    DeviceOptions o;
    o.inputModules = image[InputModulesAt];
    o.relayModules = image[RelayModulesAt];
    o.windowCount = image[WindowCountAt];
    o.fixConfig = flags & FixConfigBit;
    o.mbusMaster = flags & MBusMasterBit;
    o.extUnsetOnly = flags & ExtUnsetOnlyBit;
    o.autoUnset = flags & AutoUnsetBit;
    o.lineTimeout = image[LineTimeoutAt];
    o.receiptTimeout = image[ReceiptTimeoutAt];
    // The high four bits are kept as stored; they are reported raw and are not edited here.
    o.panelFlags = flags & PanelsOwnBits;
    o.byte4 = image[Byte4At];
    static_assert(SpareEnd - SpareFirst == std::tuple_size_v<decltype(o.spare)>);
    std::copy(image.begin() + SpareFirst, image.begin() + SpareEnd, o.spare.begin());
    return o;
}

void StoreDeviceOptions(ConfigImage& image, const DeviceOptions& o) {
    image[InputModulesAt] = o.inputModules;
    image[RelayModulesAt] = o.relayModules;
    image[WindowCountAt] = o.windowCount;
    // The store starts from the stored byte's high four bits so they survive; the four low flag
    // bits are rebuilt from the booleans.
    std::uint8_t flags = image[OptionFlagsAt] & PanelsOwnBits;
    if (o.fixConfig)
        flags |= FixConfigBit;
    if (o.mbusMaster)
        flags |= MBusMasterBit;
    if (o.extUnsetOnly)
        flags |= ExtUnsetOnlyBit;
    if (o.autoUnset)
        flags |= AutoUnsetBit;
    image[OptionFlagsAt] = flags;
    image[LineTimeoutAt] = o.lineTimeout;
    image[ReceiptTimeoutAt] = o.receiptTimeout;
}

// An item outside the list gives 0, the same value that means off.
std::uint8_t TimeoutList::SecondsAt(int item) const {
    return item >= 0 && item < static_cast<int>(seconds.size())
               ? seconds[static_cast<std::size_t>(item)]
               : 0;
}

TimeoutList LineTimeoutList(std::uint8_t stored, std::uint8_t kept) {
    return SecondsList(1, 60, 1, stored, kept, DefaultLineTimeout);
}

TimeoutList ReceiptTimeoutList(std::uint8_t stored, std::uint8_t kept) {
    return SecondsList(5, 60, 5, stored, kept, DefaultReceiptTimeout);
}

// Off stores 0, which the report shows as "нет".
std::uint8_t TimeoutToStore(bool on, const TimeoutList& list, int item) {
    return on ? list.SecondsAt(item) : 0;
}

int FindVariantRow(const DeviceOptions& o, std::int32_t family) {
    for (std::size_t row = 0; row < ModelVariants.size(); ++row) {
        const ModelVariant& v = ModelVariants[row];
        // The family must match as well as the three counts; the first matching row wins.
        if (v.inputModules == o.inputModules && v.relayModules == o.relayModules &&
            v.windowCount == o.windowCount && v.family == family)
            return static_cast<int>(row);
    }
    return -1;
}

void ApplyVariant(Workspace& ws, int row) {
    // at() throws std::out_of_range for a row outside the table, before anything is changed.
    const ModelVariant& v = ModelVariants.at(static_cast<std::size_t>(row));
    DeviceOptions o = ReadDeviceOptions(ws.image);
    o.inputModules = v.inputModules;
    o.relayModules = v.relayModules;
    o.windowCount = v.windowCount;
    StoreDeviceOptions(ws.image, o);
    ws.DeviceFamily = v.family;
}

std::string ModuleCountText(const DeviceOptions& o) {
    return std::to_string(o.inputModules) + " + " + std::to_string(o.relayModules);
}

std::string WindowText(int windowCount) {
    // Russian noun forms: 1 and 21 give "окно", 2 to 4 and 22 give "окна", while 11 to 14, 5 and 0
    // give "окон".
    const int last = windowCount % 10, lastTwo = windowCount % 100;
    const char* noun = "окон";
    if (last == 1 && lastTwo != 11)
        noun = "окно";
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        noun = "окна";
    return std::to_string(windowCount) + " " + noun;
}

std::string UnlistedVariantText(const DeviceOptions& o, std::int32_t family) {
    const std::string name = FamilyName(family);
    // Short enough for the variant box, which has room for about 15 characters.
    if (name.empty())
        return "семейство " + std::to_string(family) + ", " + WindowText(o.windowCount);
    // Of the named families, only Family07 adds the window count after its name.
    if (family == Family07)
        return name + ", " + WindowText(o.windowCount);
    return name;
}

void DefaultDeviceOptions(Workspace& ws) {
    const ModelVariant& row = ModelVariants[0];
    DeviceOptions o;
    o.inputModules = row.inputModules;
    o.relayModules = row.relayModules;
    o.windowCount = row.windowCount;
    o.fixConfig = true;
    StoreDeviceOptions(ws.image, o);
    // The spare bytes are zeroed here because StoreDeviceOptions never writes them.
    std::fill(ws.image.begin() + SpareFirst, ws.image.begin() + SpareEnd, 0);
    ws.DeviceFamily = Family07;
}

} // namespace kev::device
