#pragma once
// The .cfg file: a 32-byte header (format version, save time, device family,
// reserved zeros) followed by the 488-byte image exactly as held in memory.

#include "config/ConfigImage.h"
#include "config/Workspace.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kev::file {

inline constexpr std::size_t HeaderSize = 32;
inline constexpr std::size_t FileSize = HeaderSize + ImageSize; // 520

using FileBytes = std::array<std::uint8_t, FileSize>;

struct OpenedFile {
    ConfigImage image{};
    std::int32_t family = 0;
    bool imported = false; // a version-1.60 file
};

// Answers the import question for a version-1.60 file; false cancels silently.
using ImportQuestion = std::function<bool()>;

// Applies the open checks in their order: size, version (asking about an
// import), check words. Raises UserError with the user's message, SilentAbort
// when the import is declined.
OpenedFile ParseConfigFile(const std::uint8_t* data, std::size_t size, const ImportQuestion& ask);
OpenedFile ReadConfigFile(const std::string& path, const ImportQuestion& ask);

// The header and the image as they go to disk; the image's check words must be in place.
FileBytes BuildConfigFile(const ConfigImage& image, std::int32_t family, double savedAt);

// Local date and time as a day count since 30 December 1899, millisecond resolution.
double SavedAtNow(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The file a save to path writes: path itself, or the regular file a link
// names. Anything else (a FIFO, a device, a folder, a link to nothing) is
// refused with UserError, before anything is written or read from a panel.
std::string WritableTarget(const std::string& path);

// Replaces path only once the new content is safely on disk: the old file
// survives any failure. Raises UserError naming the file.
void WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size);

// Opening and saving as the tool does it, on the workspace: what the title and
// the next "Сохранить" depend on is updated only on success.
OpenedFile OpenConfiguration(Workspace& ws, const std::string& path, const ImportQuestion& ask);
void SaveConfiguration(Workspace& ws, const std::string& path);

// The file's name without its folder, as the title shows it.
std::string BaseName(const std::string& path);

} // namespace kev::file
