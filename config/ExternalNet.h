#pragma once
// Blocks 7..9: the requests the panel sends as a Modbus master, and the
// acknowledge and reset addresses of the polled devices. Each block is a count
// byte followed by 16 records of 5 bytes; only the first `count` are in use.
// The blocks travel only in files, never to or from the panel.

#include "config/ConfigImage.h"

#include <cstdint>
#include <optional>

namespace kev::externalnet {

inline constexpr int RequestTableBlock = 7;
inline constexpr int ReceiptTableBlock = 8;
inline constexpr int UnsetTableBlock = 9;
inline constexpr int RecordCapacity = 16;
inline constexpr std::size_t RecordSize = 5;

struct MasterRequest {
    std::uint8_t device;
    std::uint8_t function; // 1 = read coils, 2 = read discrete inputs
    std::uint16_t address; // stored low byte first
    std::uint8_t count;
};

// The count byte as stored, and the number of records actually usable (at most 16).
std::uint8_t StoredCount(const ConfigImage& image, int block);
int RecordsInUse(const ConfigImage& image, int block);

MasterRequest RequestAt(const ConfigImage& image, int index);
// The address of the first record in use of the acknowledge or reset table for
// that device, if it has one.
std::optional<std::uint16_t> AddressFor(const ConfigImage& image, int block, std::uint8_t device);

} // namespace kev::externalnet
