/*
 * Keeps one small file per announced port in a per-user folder. AnnouncePort writes the port's
 * name into a file named by this process id and the port, and WithdrawAnnouncement deletes that
 * file. AnnouncedPorts reads the names back from every file whose leading process id still belongs
 * to a running process.
 */
#include "link/PortAnnouncements.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kev {

namespace {

bool ProcessRuns(long pid) {
    // Signal 0 only checks whether the process exists; EPERM means it exists but belongs to
    // another user, so it still counts as running.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

std::string AnnouncementFolder() {
    if (const char* dir = std::getenv("KEV_SIM_DIR"); dir && *dir)
        return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/kev-panel-sim";
    return "/tmp/kev-panel-sim-" + std::to_string(::getuid());
}

std::string AnnouncePort(const std::string& port) {
    const std::string folder = AnnouncementFolder();
    ::mkdir(folder.c_str(), 0700);
    std::string tag = port;
    // Slashes would split the name into folders, so "/dev/pts/3" becomes the tag "_dev_pts_3". A
    // failed mkdir is not checked: a folder that already exists is fine, and a real failure shows
    // up as the write failing.
    for (char& c : tag)
        if (c == '/')
            c = '_';
    const std::string file = folder + "/" + std::to_string(::getpid()) + "." + tag;
    std::ofstream out(file, std::ios::trunc);
    out << port << '\n';
    out.close();
    return out ? file : std::string();
}

void WithdrawAnnouncement(const std::string& file) {
    if (!file.empty())
        ::unlink(file.c_str());
}

std::vector<std::string> AnnouncedPorts() {
    std::vector<std::string> ports;
    const std::string folder = AnnouncementFolder();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return ports;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which have no leading digits, names without a dot after the digits,
        // and the files of dead simulators.
        if (end == entry->d_name || *end != '.' || !ProcessRuns(pid))
            continue;
        std::ifstream in(folder + "/" + entry->d_name);
        std::string port;
        if (std::getline(in, port) && !port.empty())
            ports.push_back(port);
    }
    ::closedir(dir);
    return ports;
}

} // namespace kev
