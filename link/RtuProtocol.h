#pragma once
// The panel's Modbus RTU vocabulary: the function codes and the service
// function's sub-functions, shared by the requests and by the simulated panel.

#include <cstddef>
#include <cstdint>

namespace kev::rtu {

inline constexpr std::uint8_t ReportSlaveId = 0x11;
inline constexpr std::uint8_t PollReady = 0x0E;
inline constexpr std::uint8_t Service = 0x46;
// An exception reply carries the function code with this bit set, and one more byte.
inline constexpr std::uint8_t ExceptionBit = 0x80;

// The service function's sub-functions.
enum ServiceSub : std::uint8_t {
    DeviceInfo = 0,
    ReadBlock = 1,
    WriteBlock = 2,
    Apply = 3,
    WriteServiceBlock = 0x66,
};

// Where replies keep what the callers read: the block's bytes after a block read,
// the panel's verdict after an apply.
inline constexpr std::size_t BlockDataOffset = 6;
inline constexpr std::size_t ApplyAnswerOffset = 2;

} // namespace kev::rtu
