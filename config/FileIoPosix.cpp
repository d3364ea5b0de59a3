/*
 * Provides the POSIX side of configuration file access: a bounded read of a regular file, local
 * time, checks on a save target, and an atomic replace. WriteFileAtomically resolves the
 * destination with WritableTarget, removes copies left by killed saves, writes into an unnamed
 * file (or a mkstemp file where none is available), syncs it, names it beside the target and
 * renames it over the target. Fd owns each descriptor, so every throw on the way closes it.
 */
#include "base/ErrorText.h"
#include "base/UserError.h"
#include "config/ConfigFile.h"
#include "config/FileIo.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kev::file {

namespace {

// Closes its descriptor when destroyed; release hands it out so a caller can check close's result,
// and reset closes the old descriptor before taking the new one.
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

FileHead ReadRegularFile(const std::string& path, std::size_t limit) {
    // Without blocking: a FIFO or a device must be refused, not waited on.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        throw UserError(SystemError(CannotOpen, path, errno));
    struct stat st {};
    // fstat on the descriptor examines the very file that was opened, not whatever the path names
    // a moment later.
    if (::fstat(fd.get(), &st) != 0)
        throw UserError(SystemError(CannotOpen, path, errno));
    if (S_ISDIR(st.st_mode))
        throw UserError(SystemError(CannotOpen, path, EISDIR));
    if (!S_ISREG(st.st_mode))
        throw UserError(std::string(CannotOpen) + " \"" + path + "\". " + NotARegularFile);

    FileHead head;
    head.size = static_cast<std::size_t>(st.st_size);
    // The buffer is sized to limit and trimmed to what was read: a 100-byte file with limit 4096
    // yields 100 bytes, a larger file yields limit bytes while size keeps its real length.
    head.bytes.resize(limit);
    std::size_t got = 0;
    while (got < head.bytes.size()) {
        const ssize_t n = ::read(fd.get(), head.bytes.data() + got, head.bytes.size() - got);
        // A read interrupted by a signal is retried; a zero result is end of file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw UserError(SystemError("Не удается прочитать файл", path, errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    head.bytes.resize(got);
    return head;
}

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string WritableTarget(const std::string& path) {
    const auto refuse = [&path](const std::string& why) {
        return UserError(std::string(CannotCreate) + " \"" + path + "\". " + why);
    };
    struct stat link {};
    // lstat examines the path itself, so a symbolic link is seen as a link rather than as its
    // target.
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT)
            throw UserError(SystemError(CannotCreate, path, errno));
        // A new file: its folder must be there and take it.
        const std::filesystem::path dir = std::filesystem::path(path).parent_path();
        // A bare file name has an empty parent, which stands for the current folder.
        const std::string folder = dir.empty() ? "." : dir.string();
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0)
            throw UserError(SystemError(CannotCreate, path, errno));
        if (!S_ISDIR(st.st_mode))
            throw UserError(SystemError(CannotCreate, path, ENOTDIR));
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            throw UserError(SystemError(CannotCreate, path, errno));
        return path;
    }
    std::string target = path;
    struct stat st = link;
    if (S_ISLNK(link.st_mode)) {
        // Write through a link to the file it names, not over the link itself.
        if (::stat(path.c_str(), &st) != 0)
            throw refuse(errno == ENOENT ? "Ссылка указывает на несуществующий файл"
                                         : ErrorText(errno));
        std::error_code ec;
        // canonical resolves every link in the chain, so the save replaces the final file and the
        // link stays a link.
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
    // O_TMPFILE creates a file with no name in dir; nothing is visible until it is linked.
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
    // Tries ".NAME.PID.0", ".NAME.PID.1" and so on until lstat reports the name absent.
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

// Copies ".NAME.PID.N" that a save killed between its link and its rename
// left beside the target; only those whose process is gone are removed.
void RemoveLeftCopies(const std::filesystem::path& dir, const std::filesystem::path& target) {
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = name.substr(prefix.size()); // PID.N
        const std::size_t dot = rest.find('.');
        // Only PID.N with digit parts and a single dot passes: "1234.0" does, while ".0", "1234."
        // and "12.3.4" do not.
        if (dot == 0 || dot == std::string::npos ||
            rest.find_first_not_of("0123456789.") != std::string::npos ||
            rest.find('.', dot + 1) != std::string::npos || dot + 1 == rest.size())
            continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        // kill with signal 0 only tests for the process; ESRCH means there is none, so copies of a
        // running save, this process's included, stay.
        if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
            errno == ESRCH && entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace

void WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path target = WritableTarget(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveLeftCopies(dir, target);

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    mode_t mode;
    // An existing 0640 file keeps 0640; with a umask of 022 a new file gets 0666 & ~022 = 0644.
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and put straight back.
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
    // fchmod sets the mode exactly, whereas the creating call's mode was reduced by the umask and
    // mkstemp's file starts at 0600.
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
    // The content reaches the disk before the file gets a name, so once renamed it is already
    // durable.
    if (::fsync(fd.get()) != 0)
        fail(errno);
    if (tmpl.empty()) {
        tmpl = FreeNameBeside(target);
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmpl.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const int err = errno;
            // Clearing tmpl keeps fail from unlinking a name that was never created.
            tmpl.clear();
            fail(err);
        }
    }
    // release takes the descriptor from Fd so close's result can be checked and the destructor
    // does not close it a second time.
    if (::close(fd.release()) != 0)
        fail(errno);
    // rename replaces the target in one step, so readers see either the old file or the new one.
    if (::rename(tmpl.c_str(), target.c_str()) != 0)
        fail(errno);
    // Make the rename itself durable.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0)
        ::fsync(dirFd.get());
}

} // namespace kev::file
