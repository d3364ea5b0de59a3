#pragma once
// A panel's line at a serial device server on the network, named as a port:
//   tcp://HOST:PORT      raw TCP: the server passes bytes to its line as they
//                        are; the line's speed and format are the server's own,
//                        and the link's choices only time the exchange;
//   rfc2217://HOST:PORT  Telnet with the COM-port control option: the link sets
//                        the server's speed, data bits, parity and stop bits as
//                        on a port of this machine, and purges it with its own.
// The connect, the setting of the line and every read have a deadline.

#include "link/ComPortTelnet.h"
#include "link/Line.h"
#include "link/Socket.h"

#include <optional>
#include <string>
#include <vector>

namespace kev {

struct NetAddress {
    bool comPortControl = false; // rfc2217://
    std::string host;            // a name, an IPv4 address, or an IPv6 one without its brackets
    std::string port;
};

// Whether name has the form of a network port (tcp:// or rfc2217://).
bool IsNetworkPort(const std::string& name);
// The parts of a network port's name; none when it is not one or lacks a part.
std::optional<NetAddress> ParseNetAddress(const std::string& name);

class NetPort : public Line {
public:
    // How long a host may take to accept the connection, and a server to
    // answer the setting of its line.
    static constexpr std::chrono::milliseconds ConnectWait{3000};
    static constexpr std::chrono::milliseconds SettingWait{2000};

    ~NetPort() override { Close(); }

    bool Open(const std::string& name, int baudRate, int stopBits, Parity parity) override;
    void Close() override;
    bool IsOpen() const override { return socket_.IsOpen(); }
    int Handle() const override { return socket_.Handle(); }
    int OpenError() const override { return openError_; }
    std::string OpenCause() const override { return openCause_; }
    bool Gone() const override { return gone_; }
    std::string GoneCause() const override { return "соединение разорвано"; }
    std::chrono::microseconds RoundTrip() const override { return roundTrip_; }

    // Drops what arrived here; on an rfc2217 port the server drops what waits
    // at its line as well.
    void Purge() override;
    // Writes all bytes; they have left once the network took them.
    bool Write(const std::uint8_t* data, std::size_t count, std::size_t& written) override;
    bool Read(std::uint8_t* data, std::size_t count, std::size_t& received,
              std::chrono::milliseconds wait) override;

private:
    using Clock = std::chrono::steady_clock;

    bool Fail(int error, std::string cause);
    bool Connect(const NetAddress& address, Clock::time_point deadline);
    // Sets the server's line and waits for it to confirm each setting.
    bool SetLine(int baudRate, int stopBits, Parity parity);
    // Has the server purge its line; false when it did not answer by deadline.
    bool PurgeServer(Clock::time_point deadline);
    // Waits up to wait for more bytes and takes them apart; false when none
    // came, or the connection is gone.
    bool Arrive(std::chrono::milliseconds wait);
    bool SendRaw(const telnet::Bytes& bytes);

    Socket socket_;
    bool comPortControl_ = false;
    telnet::Client telnet_;
    std::vector<std::uint8_t> pending_; // line bytes arrived and not yet read
    std::chrono::microseconds roundTrip_{0};
    bool gone_ = false;
    bool turnedAway_ = false; // the server closed the connection before any answer
    int openError_ = 0;
    std::string openCause_;
};

} // namespace kev
