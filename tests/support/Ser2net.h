#pragma once
// ser2net, Debian's serial device server, in front of a simulated panel's
// pseudo-terminal, on a free port of the loopback with a configuration of its
// own: raw TCP, Telnet with the COM-port option, or Telnet without it. Never
// the system's service. `make test` installs the package.

#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

inline constexpr const char* Ser2netProgram = "/usr/sbin/ser2net";

// A socket of the loopback on a port of the system's choice, listening with
// the given backlog (or, with none, only holding the port); closed with it.
struct LoopbackSocket {
    explicit LoopbackSocket(std::optional<int> backlog) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, Address(), sizeof address);
        ::getsockname(fd, Address(), &length);
        port = ntohs(address.sin_port);
        if (backlog)
            ::listen(fd, *backlog);
    }
    ~LoopbackSocket() { ::close(fd); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    sockaddr* Address() { return reinterpret_cast<sockaddr*>(&address); }

    int fd = -1;
    int port = 0;
    sockaddr_in address{};
};

// A port of the loopback that nothing listens on now.
inline int FreeLoopbackPort() {
    return LoopbackSocket(std::nullopt).port;
}

// Whether a socket listens on the loopback's port, seen from the kernel's
// table: a probing connection would take the server's one place for a while.
inline bool Listening(int port) {
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    std::ifstream table("/proc/net/tcp");
    for (std::string line; std::getline(table, line);)
        if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos)
            return true;
    return false;
}

class Ser2net {
public:
    enum Mode { Raw, ComPortControl, TelnetOnly };

    // device: the terminal's path; line: the server's own line settings.
    Ser2net(const std::string& device, Mode mode, const std::string& line = "9600n82")
        : mode_(mode), port_(FreeLoopbackPort()) {
        const char* accepter = mode == Raw              ? "tcp"
                               : mode == ComPortControl ? "telnet(rfc2217),tcp"
                                                        : "telnet,tcp";
        const std::string config = (dir_.path / "ser2net.yaml").string();
        std::ofstream(config) << "%YAML 1.1\n---\nconnection: &panel\n"
                              << "    accepter: " << accepter << ",127.0.0.1," << port_ << "\n"
                              << "    connector: serialdev," << device << "," << line << ",local\n";
        // -n: in the foreground; -u: no lock files of its own.
        process_.emplace(Ser2netProgram, std::vector<std::string>{"-n", "-u", "-c", config},
                         (dir_.path / "ser2net.log").string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Listening(port_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // The port as the tool names it.
    std::string Url() const {
        return std::string(mode_ == Raw ? "tcp" : "rfc2217") +
               "://127.0.0.1:" + std::to_string(port_);
    }
    int Port() const { return port_; }
    // Gone at once, as a server that loses power: its connections break.
    void Kill() { process_->Stop(SIGKILL); }

private:
    Mode mode_;
    int port_;
    TempDir dir_;
    std::optional<SimProcess> process_;
};
