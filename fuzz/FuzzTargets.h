#pragma once
// What the fuzzers exercise: the parsers that take bytes from outside the
// program. Plain functions, so that libFuzzer drives them in `make fuzz` and
// the test suite runs each stored corpus through them once.

#include <cstddef>
#include <cstdint>

namespace kev::fuzz {

// A .cfg file's bytes, parsed as the window opens one.
void ConfigFile(const std::uint8_t* data, std::size_t size);
// Byte 0 picks a request, byte 1 is the slave address asked, the rest is what
// the line delivered; the reply found must be a whole reply to that request.
void ReplyScan(const std::uint8_t* data, std::size_t size);
// Bytes arriving at the simulated panel, cut into requests and answered.
void SimRequest(const std::uint8_t* data, std::size_t size);

} // namespace kev::fuzz
