#pragma once
// Blocks 7..9: the requests the panel sends as a Modbus master, and the
// acknowledge and reset addresses of the polled devices. Each block is a count
// byte followed by 16 records of 5 bytes; only the first `count` are in use.
// The blocks travel only in files, never to or from the panel.

#include "config/ConfigImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kev::externalnet {

inline constexpr int RecordCapacity = 16;
// The request editor's function list, by function 1 and 2.
inline constexpr std::array<const char*, 2> FunctionItems{"1   R.Coil ", "2   R.Disc"};

struct MasterRequest {
    std::uint8_t device = 0;
    std::uint8_t function = 0; // 1 = read coils, 2 = read discrete inputs
    std::uint16_t address = 0; // stored low byte first
    std::uint8_t count = 0;
};

struct MasterAddressRecord {
    std::uint8_t device = 0;   // links the record to the requests for that device
    std::uint8_t unused1 = 0;  // carried through as stored
    std::uint16_t address = 0; // the acknowledge or reset address on that device
    std::uint8_t unused4 = 0;
};

template <typename Record> struct Table {
    std::uint8_t count = 0; // as stored; a damaged count may exceed the capacity
    std::array<Record, RecordCapacity> records{};

    // The records in use: never more than the table holds.
    std::span<const Record> InUse() const {
        return std::span(records).first(std::min<std::size_t>(count, RecordCapacity));
    }
};

struct ExternalNet {
    Table<MasterRequest> requests;
    Table<MasterAddressRecord> receipts; // acknowledge addresses
    Table<MasterAddressRecord> unsets;   // reset addresses
};

ExternalNet ReadExternalNet(const ConfigImage& image);
// The five bytes of record index of a table block (7..9) as stored, for showing
// records past the count, which no page shows.
inline constexpr std::size_t RecordSize = 5;
std::array<std::uint8_t, RecordSize> StoredRecord(const ConfigImage& image, int block, int index);
// Writes every record, also those beyond the count, so nothing is lost.
void StoreExternalNet(ConfigImage& image, const ExternalNet& net);

// An address as the tables show it: "0x" and four upper-case hexadecimal digits.
std::string AddressText(std::uint16_t address);
// The function list's item for a function byte ("1   R.Coil ", "2   R.Disc"), or
// "0x" and two upper-case hexadecimal digits for any other byte.
std::string FunctionText(std::uint8_t function);

// The first record in use for that device, if it has one, and its address.
std::optional<MasterAddressRecord> RecordFor(const Table<MasterAddressRecord>& table,
                                             std::uint8_t device);
std::optional<std::uint16_t> AddressFor(const Table<MasterAddressRecord>& table,
                                        std::uint8_t device);

} // namespace kev::externalnet
