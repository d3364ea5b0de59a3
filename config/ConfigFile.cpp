/*
 * Reads, checks and writes the configuration file. ParseConfigFile runs the size, version and
 * check-word tests over raw bytes and copies the image from behind the header, and ReadConfigFile
 * feeds it the head of a file on disk. BuildConfigFile lays out the header (version, save time as
 * a day count, family byte) followed by the image, and SavedAtNow computes that day count from
 * local time. OpenConfiguration and SaveConfiguration apply these to a Workspace and touch the
 * file name and its known flag only after the read or write has succeeded; a save first refreshes
 * the image's check words.
 */
#include "config/ConfigFile.h"

#include "base/ErrorText.h"
#include "base/UserError.h"
#include "config/CheckWords.h"
#include "config/FileIo.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace kev::file {

namespace {

constexpr std::int32_t CurrentVersion = 170; // tool version 1.70
constexpr std::int32_t ImportVersion = 160;  // read as it is, after a question
constexpr std::size_t SizeOfV120 = 275;      // rejected by size alone
constexpr std::size_t SizeOfV130 = 470;

constexpr std::size_t VersionOffset = 0;
constexpr std::size_t SavedAtOffset = 4; // days since 30.12.1899, local time
constexpr std::size_t FamilyOffset = 12;

const char* const VersionMismatch = "Несоответствие версии файла и программатора, файл v";
const char* const Damaged = "Файл конфигурации поврежден";

// Little-endian 32-bit read, assembled in unsigned arithmetic so the shift into the top byte never
// works on a signed value; the bytes 0xAA 0x00 0x00 0x00 give 170.
std::int32_t ReadInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes the low `bytes` bytes of value, lowest first, whatever the host's byte order; it serves
// both the 4-byte version and the 8-byte save time.
void PutLittleEndian(std::uint8_t* p, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Days from 30 December 1899 to the given civil date (proleptic Gregorian).
long DaysFromEpoch1899(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // Both dates become sys_days, so their difference is a plain day count: 31 December 1899 gives
    // 1, 1 January 1900 gives 2.
    const sys_days date =
        std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
    const sys_days epoch = std::chrono::year{1899} / December / 30;
    return (date - epoch).count();
}

} // namespace

// Builds the message as: what, the quoted path, a full stop, then the system's text for err.
std::string SystemError(const char* what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\". " + ErrorText(err);
}

OpenedFile ParseConfigFile(const std::uint8_t* data, std::size_t size, const ImportQuestion& ask) {
    // The two old sizes are tested before the short-file test because both are below FileSize
    // (520); otherwise they would be reported as damaged rather than as a version mismatch.
    if (size == SizeOfV120)
        throw UserError(std::string(VersionMismatch) + "1.20");
    if (size == SizeOfV130)
        throw UserError(std::string(VersionMismatch) + "1.30");
    // A short file would leave part of the image undefined: it is damaged.
    if (size < FileSize)
        throw UserError(Damaged);

    OpenedFile opened;
    // The version is read only after the size test, so the four header bytes are known to exist.
    const std::int32_t version = ReadInt32(data + VersionOffset);
    if (version == ImportVersion) {
        // A declined import raises SilentAbort, so the caller shows no message.
        if (!ask())
            throw SilentAbort();
        opened.imported = true;
    } else if (version != CurrentVersion) {
        // The version prints as major.minor, so 150 reads "1.50".
        throw UserError(std::string(VersionMismatch) + std::to_string(version / 100) + "." +
                        std::to_string(version % 100));
    }
    // The image starts at HeaderSize; the header bytes after the family byte are never read.
    std::copy_n(data + HeaderSize, ImageSize, opened.image.begin());
    if (!VerifyCheckWords(opened.image))
        throw UserError(Damaged);
    // The family is one byte read as signed, so 0xFF opens as -1; BuildConfigFile writes back only
    // its low byte.
    opened.family = static_cast<std::int8_t>(data[FamilyOffset]);
    return opened;
}

OpenedFile ReadConfigFile(const std::string& path, const ImportQuestion& ask) {
    // Bytes after the image are ignored; one more is read only to know the file is longer.
    const FileHead head = ReadRegularFile(path, FileSize + 1);
    // The size tests look at the file's real size, as a longer file is not short.
    return ParseConfigFile(head.bytes.data(), std::min(head.size, head.bytes.size()), ask);
}

FileBytes BuildConfigFile(const ConfigImage& image, std::int32_t family, double savedAt) {
    FileBytes bytes{};
    PutLittleEndian(bytes.data() + VersionOffset, static_cast<std::uint32_t>(CurrentVersion), 4);
    std::uint64_t savedAtBits = 0;
    static_assert(sizeof savedAtBits == sizeof savedAt);
    // The double's bytes are copied into an integer so its bit pattern can go through
    // PutLittleEndian unchanged.
    std::memcpy(&savedAtBits, &savedAt, sizeof savedAt);
    PutLittleEndian(bytes.data() + SavedAtOffset, savedAtBits, 8);
    bytes[FamilyOffset] = static_cast<std::uint8_t>(family & 0xFF);
    std::copy(image.begin(), image.end(), bytes.begin() + HeaderSize);
    return bytes;
}

double SavedAtNow(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const std::tm local = LocalTime(seconds);
    // to_time_t drops the sub-second part, so the milliseconds come from the remainder of the
    // epoch time modulo one second.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch() %
                                                                          std::chrono::seconds(1))
                        .count();
    const long days = DaysFromEpoch1899(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double dayMs =
        ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 + double(ms);
    // The fraction is the share of a day; for example, 12:00:00.000 adds 43,200,000 / 86,400,000 =
    // 0.5 to the day count.
    return double(days) + dayMs / 86'400'000.0;
}

OpenedFile OpenConfiguration(Workspace& ws, const std::string& path, const ImportQuestion& ask) {
    OpenedFile opened = ReadConfigFile(path, ask);
    ws.DeviceFamily = opened.family;
    ws.image = opened.image;
    if (opened.imported) {
        ws.FileNameKnown = false; // the next save asks and writes the current format
    } else {
        ws.CurrentFileName = path;
        ws.FileNameKnown = true;
    }
    return opened;
}

void SaveConfiguration(Workspace& ws, const std::string& path) {
    // Check words are recomputed first because BuildConfigFile copies the image as it stands.
    PutCheckWords(ws.image);
    const FileBytes bytes = BuildConfigFile(ws.image, ws.DeviceFamily, SavedAtNow());
    WriteFileAtomically(path, bytes.data(), bytes.size());
    ws.CurrentFileName = path;
    ws.FileNameKnown = true;
}

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace kev::file
