/*
 * Translates the three external-network table blocks between raw image bytes and Table structures.
 * Both record kinds share one five-byte layout, so a single ReadTable/StoreTable template pair
 * serves them, choosing through member pointers which fields fill bytes 1 and 4. Reading and
 * storing cover all 16 records whatever the count, so a round trip keeps records past the count
 * byte. The remaining functions format values for the tables and look up a device's acknowledge or
 * reset record.
 */
#include "config/ExternalNet.h"

#include <cstdio>

namespace kev::externalnet {

namespace {

// The request block must be one count byte plus 16 five-byte records, 81 bytes, or RecordAt would
// reach past it.
static_assert(BlockTable[RequestTableBlock].length == 1 + RecordCapacity * RecordSize);

std::size_t RecordAt(int block, int index) {
    // Skips the count byte: record 2 starts at offset + 1 + 10 = offset + 11.
    return BlockTable[block].offset + 1 + RecordSize * static_cast<std::size_t>(index);
}

std::uint16_t Word(const ConfigImage& image, std::size_t at) {
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

void PutWord(ConfigImage& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Both record kinds share one shape: byte 0, byte 1, a word, byte 4.
template <typename Record, auto Byte1, auto Byte4>
Table<Record> ReadTable(const ConfigImage& image, int block) {
    Table<Record> table;
    table.count = image[BlockTable[block].offset];
    for (int k = 0; k < RecordCapacity; ++k) {
        const std::size_t at = RecordAt(block, k);
        Record& r = table.records[k];
        r.device = image[at];
        // Byte1 and Byte4 are member pointers: for requests these bytes go to function and count,
        // for address records to unused1 and unused4.
        r.*Byte1 = image[at + 1];
        r.address = Word(image, at + 2);
        r.*Byte4 = image[at + 4];
    }
    return table;
}

template <typename Record, auto Byte1, auto Byte4>
void StoreTable(ConfigImage& image, int block, const Table<Record>& table) {
    // The count is stored as given, even above the capacity, and all 16 records are written after
    // it.
    image[BlockTable[block].offset] = table.count;
    for (int k = 0; k < RecordCapacity; ++k) {
        const std::size_t at = RecordAt(block, k);
        const Record& r = table.records[k];
        image[at] = r.device;
        image[at + 1] = r.*Byte1;
        PutWord(image, at + 2, r.address);
        image[at + 4] = r.*Byte4;
    }
}

constexpr auto RequestFunction = &MasterRequest::function;
constexpr auto RequestCount = &MasterRequest::count;
constexpr auto RecordUnused1 = &MasterAddressRecord::unused1;
constexpr auto RecordUnused4 = &MasterAddressRecord::unused4;

} // namespace

ExternalNet ReadExternalNet(const ConfigImage& image) {
    return {
        ReadTable<MasterRequest, RequestFunction, RequestCount>(image, RequestTableBlock),
        ReadTable<MasterAddressRecord, RecordUnused1, RecordUnused4>(image, ReceiptTableBlock),
        ReadTable<MasterAddressRecord, RecordUnused1, RecordUnused4>(image, UnsetTableBlock),
    };
}

void StoreExternalNet(ConfigImage& image, const ExternalNet& net) {
    StoreTable<MasterRequest, RequestFunction, RequestCount>(image, RequestTableBlock,
                                                             net.requests);
    StoreTable<MasterAddressRecord, RecordUnused1, RecordUnused4>(image, ReceiptTableBlock,
                                                                  net.receipts);
    StoreTable<MasterAddressRecord, RecordUnused1, RecordUnused4>(image, UnsetTableBlock,
                                                                  net.unsets);
}

std::array<std::uint8_t, RecordSize> StoredRecord(const ConfigImage& image, int block, int index) {
    std::array<std::uint8_t, RecordSize> bytes{};
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(RecordAt(block, index)), RecordSize,
                bytes.begin());
    return bytes;
}

std::string AddressText(std::uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

std::string FunctionText(std::uint8_t function) {
    if (function == 1 || function == 2)
        return FunctionItems[function - 1];
    char text[8];
    // Any other function byte, 0 included, is shown in hexadecimal: 5 becomes "0x05".
    std::snprintf(text, sizeof text, "0x%02X", function);
    return text;
}

std::optional<MasterAddressRecord> RecordFor(const Table<MasterAddressRecord>& table,
                                             std::uint8_t device) {
    // Only records within the clamped count are searched and the first match wins, so a later
    // record for the same device is never returned.
    for (const MasterAddressRecord& r : table.InUse())
        if (r.device == device)
            return r;
    return std::nullopt;
}

std::optional<std::uint16_t> AddressFor(const Table<MasterAddressRecord>& table,
                                        std::uint8_t device) {
    const auto record = RecordFor(table, device);
    return record ? std::optional<std::uint16_t>(record->address) : std::nullopt;
}

} // namespace kev::externalnet
