#pragma once
// What reading and writing a configuration file asks of the system: the POSIX
// and the Windows file calls behind one small interface, used by ConfigFile.cpp.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace kev::file {

inline constexpr const char* CannotOpen = "Не удается открыть файл";
inline constexpr const char* CannotCreate = "Не удается создать файл";
inline constexpr const char* NotARegularFile = "Это не обычный файл";

// The message of a failed system call on a file.
std::string SystemError(const char* what, const std::string& path, int err);

struct FileHead {
    std::vector<std::uint8_t> bytes; // at most the limit asked
    std::size_t size = 0;            // the file's real size
};

// The first bytes of a regular file, without blocking on anything else (a FIFO,
// a device), which is refused with UserError.
FileHead ReadRegularFile(const std::string& path, std::size_t limit);

// The local civil time of a moment.
std::tm LocalTime(std::time_t seconds);

} // namespace kev::file
