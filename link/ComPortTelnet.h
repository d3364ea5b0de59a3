#pragma once
// Telnet with the COM-port control option, as a device server speaks it: the
// bytes of the line travel with every 255 doubled, the server's own sequences
// are taken out of them, and the tool sets the server's line (speed, data bits,
// parity, stop bits) and purges it with commands of that option. No I/O here:
// the network port feeds in what arrived and sends what this gives back.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace kev::telnet {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t Iac = 255;
inline constexpr std::uint8_t Dont = 254;
inline constexpr std::uint8_t Do = 253;
inline constexpr std::uint8_t Wont = 252;
inline constexpr std::uint8_t Will = 251;
inline constexpr std::uint8_t Sb = 250;
inline constexpr std::uint8_t Se = 240;

inline constexpr std::uint8_t BinaryOption = 0;
inline constexpr std::uint8_t SuppressGoAheadOption = 3;
inline constexpr std::uint8_t ComPortOption = 44;

// The option's commands from the client; the server answers each with its
// number plus ServerOffset and the value it put into effect.
enum ComPortCommand : std::uint8_t {
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    PurgeData = 12,
};
inline constexpr std::uint8_t ServerOffset = 100;

// The option's values of parity and of stop bits, and what a purge drops.
inline constexpr std::uint8_t ParityNone = 1, ParityOdd = 2, ParityEven = 3;
inline constexpr std::uint8_t OneStop = 1, TwoStops = 2;
inline constexpr std::uint8_t PurgeBoth = 3;

// Line bytes as they travel: each 255 doubled.
Bytes Escaped(std::span<const std::uint8_t> data);
// A command of the COM-port option with its value (255s doubled).
Bytes ComPort(ComPortCommand command, std::span<const std::uint8_t> value);
Bytes ComPort(ComPortCommand command, std::uint8_t value);
// The speed as the option carries it: four bytes, most significant first.
Bytes BaudValue(int baud);
// The client's side of one connection: what it asks for, and the incoming
// bytes taken apart into the line's data and the server's sequences, which may
// be split anywhere between two arrivals.
class Client {
public:
    // What the client asks for at once: it will speak the COM-port option, and
    // both sides send 8-bit bytes untouched.
    Bytes Greeting();
    // Appends the line's bytes among in to data, and the answers this client
    // owes the server's negotiation to reply.
    void Take(std::span<const std::uint8_t> in, Bytes& data, Bytes& reply);

    // The server's last answer to command, if any came: the value it set.
    const Bytes* Answer(ComPortCommand command) const;
    void ForgetAnswers() { answers_.clear(); }
    // The server said it will not speak the COM-port option.
    bool Refused() const { return refused_; }

private:
    void Negotiate(std::uint8_t verb, std::uint8_t option, Bytes& reply);
    void Subnegotiation();

    enum class State { Data, Command, Option, Sub, SubIac } state_ = State::Data;
    std::uint8_t verb_ = 0;
    Bytes sub_;
    std::map<std::uint8_t, Bytes> answers_;
    // What each side has agreed to, so that no request is answered twice.
    bool weWill_[256] = {};
    bool theyWill_[256] = {};
    bool refused_ = false;
};

} // namespace kev::telnet
