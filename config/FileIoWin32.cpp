/*
 * Reads and writes configuration files with Windows calls. ReadRegularFile and WritableTarget
 * check the path with std::filesystem before any open, so a directory or a device becomes a
 * UserError. WriteFileAtomically first asks WritableTarget whether the path can be written, then
 * writes a sibling file and moves it over the target. WindowsError turns Windows error codes into
 * text, and each failure reaches the caller as a UserError that names the path.
 */
#include "base/UserError.h"
#include "config/ConfigFile.h"
#include "config/FileIo.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <windows.h>

namespace kev::file {

namespace {

// Turns a Windows error code into the system's message. FormatMessageA returns 0 when it has no
// text, so an unknown code such as 12345 gives "Windows error 12345".
std::string WindowsError(DWORD code) {
    char text[512] = {};
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, n);
    // System messages end in CR LF, which would otherwise break the error line in two.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n'))
        message.pop_back();
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

} // namespace

FileHead ReadRegularFile(const std::string& path, std::size_t limit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Any failure to query the path is reported as ENOENT, not only a missing file.
    if (ec)
        throw UserError(SystemError(CannotOpen, path, ENOENT));
    if (fs::is_directory(status))
        throw UserError(SystemError(CannotOpen, path, EISDIR));
    // A device name (COM1, NUL) is no configuration file.
    if (!fs::is_regular_file(status))
        throw UserError(std::string(CannotOpen) + " \"" + path + "\". " + NotARegularFile);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw UserError(SystemError(CannotOpen, path, EACCES));
    FileHead head;
    head.size = static_cast<std::size_t>(fs::file_size(path, ec));
    // Reads at most limit bytes, then shrinks the buffer to what arrived. With limit 4096, a
    // 100-byte file leaves 100 bytes, while size keeps the file's whole length even when it is
    // past the limit.
    head.bytes.resize(limit);
    in.read(reinterpret_cast<char*>(head.bytes.data()), static_cast<std::streamsize>(limit));
    head.bytes.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds); // Windows' own local time
    return local;
}

std::string WritableTarget(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A failed query is treated the same as an absent path, so the path is returned as a new file.
    if (ec || !fs::exists(status))
        return path; // a new file
    if (fs::is_directory(status))
        throw UserError(SystemError(CannotCreate, path, EISDIR));
    if (!fs::is_regular_file(status))
        throw UserError(std::string(CannotCreate) + " \"" + path + "\". " + NotARegularFile);
    return path;
}

void WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const std::string target = WritableTarget(path);
    const std::string temporary = target + ".kev-new";
    // Share mode 0 keeps others from opening the temporary file while it is written. CREATE_ALWAYS
    // replaces any leftover file of that name.
    const HANDLE file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw UserError(std::string(CannotCreate) + " \"" + path + "\". " +
                        WindowsError(::GetLastError()));
    DWORD written = 0;
    const bool ok = ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) &&
                    written == size && ::FlushFileBuffers(file);
    // The error is read before CloseHandle, which may set its own.
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    // The old file is replaced only once the new one is whole on disk.
    if (!ok || !::MoveFileExA(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // If the write failed, its saved error is reported; if only the move failed, the move's
        // own error is reported. In both cases the temporary file is removed.
        const DWORD cause = ok ? ::GetLastError() : error;
        ::DeleteFileA(temporary.c_str());
        throw UserError(std::string(CannotCreate) + " \"" + path + "\". " + WindowsError(cause));
    }
}

} // namespace kev::file
