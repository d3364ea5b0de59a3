#pragma once
// The configuration files last opened or saved, newest first, remembered
// between starts. Paths are kept as the system's bytes, so a name that is not
// valid UTF-8 opens again.

#include <string>
#include <vector>

class RecentFiles {
public:
    static constexpr std::size_t Capacity = 8;

    // Reads the list the last run left.
    RecentFiles();

    const std::vector<std::string>& Paths() const { return paths_; }
    // Puts path first, once.
    void Add(const std::string& path);
    void Remove(const std::string& path);

private:
    void Store() const;

    std::vector<std::string> paths_;
};
