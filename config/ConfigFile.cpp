#include "config/ConfigFile.h"

#include "base/UserError.h"
#include "config/CheckWords.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kev::file {

namespace {

constexpr std::int32_t CurrentVersion = 170; // tool version 1.70
constexpr std::int32_t ImportVersion = 160;  // read as it is, after a question
constexpr std::size_t SizeOfV120 = 275;      // rejected by size alone
constexpr std::size_t SizeOfV130 = 470;

constexpr std::size_t VersionOffset = 0;
constexpr std::size_t SavedAtOffset = 4; // days since 30.12.1899, local time
constexpr std::size_t FamilyOffset = 12;

const char* const NotARegularFile = "Это не обычный файл";
const char* const CannotCreate = "Не удается создать файл";

const char* const VersionMismatch = "Несоответствие версии файла и программатора, файл v";
const char* const Damaged = "Файл конфигурации поврежден";

std::int32_t ReadInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

void PutLittleEndian(std::uint8_t* p, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string SystemError(const char* what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\". " + std::strerror(err);
}

// Days from 30 December 1899 to the given civil date (proleptic Gregorian).
long DaysFromEpoch1899(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    const sys_days date =
        std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
    const sys_days epoch = std::chrono::year{1899} / December / 30;
    return (date - epoch).count();
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

} // namespace

OpenedFile ParseConfigFile(const std::uint8_t* data, std::size_t size, const ImportQuestion& ask) {
    if (size == SizeOfV120)
        throw UserError(std::string(VersionMismatch) + "1.20");
    if (size == SizeOfV130)
        throw UserError(std::string(VersionMismatch) + "1.30");
    // A short file would leave part of the image undefined: it is damaged.
    if (size < FileSize)
        throw UserError(Damaged);

    OpenedFile opened;
    const std::int32_t version = ReadInt32(data + VersionOffset);
    if (version == ImportVersion) {
        if (!ask())
            throw SilentAbort();
        opened.imported = true;
    } else if (version != CurrentVersion) {
        throw UserError(std::string(VersionMismatch) + std::to_string(version / 100) + "." +
                        std::to_string(version % 100));
    }
    std::copy_n(data + HeaderSize, ImageSize, opened.image.begin());
    if (!VerifyCheckWords(opened.image))
        throw UserError(Damaged);
    opened.family = static_cast<std::int8_t>(data[FamilyOffset]);
    return opened;
}

OpenedFile ReadConfigFile(const std::string& path, const ImportQuestion& ask) {
    const char* const cannotOpen = "Не удается открыть файл";
    // Without blocking: a FIFO or a device must be refused, not waited on.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        throw UserError(SystemError(cannotOpen, path, errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw UserError(SystemError(cannotOpen, path, errno));
    if (S_ISDIR(st.st_mode))
        throw UserError(SystemError(cannotOpen, path, EISDIR));
    if (!S_ISREG(st.st_mode))
        throw UserError(std::string(cannotOpen) + " \"" + path + "\". " + NotARegularFile);

    // Bytes after the image are ignored; one more is read only to know the file is longer.
    std::vector<std::uint8_t> bytes(FileSize + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw UserError(SystemError("Не удается прочитать файл", path, errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // The size tests look at the file's real size, as a longer file is not short.
    const auto size = static_cast<std::size_t>(st.st_size);
    return ParseConfigFile(bytes.data(), std::min(size, got), ask);
}

FileBytes BuildConfigFile(const ConfigImage& image, std::int32_t family, double savedAt) {
    FileBytes bytes{};
    PutLittleEndian(bytes.data() + VersionOffset, static_cast<std::uint32_t>(CurrentVersion), 4);
    std::uint64_t savedAtBits = 0;
    static_assert(sizeof savedAtBits == sizeof savedAt);
    std::memcpy(&savedAtBits, &savedAt, sizeof savedAt);
    PutLittleEndian(bytes.data() + SavedAtOffset, savedAtBits, 8);
    bytes[FamilyOffset] = static_cast<std::uint8_t>(family & 0xFF);
    std::copy(image.begin(), image.end(), bytes.begin() + HeaderSize);
    return bytes;
}

double SavedAtNow(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch() %
                                                                          std::chrono::seconds(1))
                        .count();
    const long days = DaysFromEpoch1899(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double dayMs =
        ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 + double(ms);
    return double(days) + dayMs / 86'400'000.0;
}

std::string WritableTarget(const std::string& path) {
    const auto refuse = [&path](const std::string& why) {
        return UserError(std::string(CannotCreate) + " \"" + path + "\". " + why);
    };
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT)
            return path; // a new file
        throw UserError(SystemError(CannotCreate, path, errno));
    }
    std::string target = path;
    struct stat st = link;
    if (S_ISLNK(link.st_mode)) {
        // Write through a link to the file it names, not over the link itself.
        if (::stat(path.c_str(), &st) != 0)
            throw refuse(errno == ENOENT ? "Ссылка указывает на несуществующий файл"
                                         : std::strerror(errno));
        std::error_code ec;
        target = std::filesystem::canonical(path, ec).string();
        if (ec)
            throw UserError(SystemError(CannotCreate, path, ec.value()));
    }
    if (S_ISDIR(st.st_mode))
        throw UserError(SystemError(CannotCreate, path, EISDIR));
    if (!S_ISREG(st.st_mode))
        throw refuse(NotARegularFile);
    return target;
}

namespace {

// An unnamed file in dir, or -1 where the file system has none.
int UnnamedFile(const std::filesystem::path& dir, mode_t mode) {
#ifdef O_TMPFILE
    return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    (void)dir;
    (void)mode;
    return -1;
#endif
}

// A name beside the target that nothing uses yet.
std::string FreeNameBeside(const std::filesystem::path& target) {
    const std::filesystem::path dir =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (unsigned attempt = 0;; ++attempt) {
        const std::string name =
            (dir / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                    std::to_string(attempt)))
                .string();
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT)
            return name;
    }
}

} // namespace

void WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path target = WritableTarget(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Written unnamed, the new content gets a name only just before it replaces
    // the old file: a save killed on the way leaves nothing behind.
    Fd fd(UnnamedFile(dir, mode));
    std::string tmpl;
    if (fd.get() < 0) {
        tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
        fd.reset(::mkstemp(tmpl.data()));
        if (fd.get() < 0)
            throw UserError(SystemError(CannotCreate, path, errno));
    }
    auto fail = [&](int err) {
        if (!tmpl.empty())
            ::unlink(tmpl.c_str());
        throw UserError(SystemError(CannotCreate, path, err));
    };
    if (::fchmod(fd.get(), mode) != 0)
        fail(errno);

    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd.get(), data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0)
        fail(errno);
    if (tmpl.empty()) {
        tmpl = FreeNameBeside(target);
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmpl.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const int err = errno;
            tmpl.clear();
            fail(err);
        }
    }
    if (::close(fd.release()) != 0)
        fail(errno);
    if (::rename(tmpl.c_str(), target.c_str()) != 0)
        fail(errno);
    // Make the rename itself durable.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0)
        ::fsync(dirFd.get());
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
