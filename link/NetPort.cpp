/*
 * Carries a panel's line over TCP, either raw or as Telnet with the COM-port option. Open parses
 * the name and connects within ConnectWait; on an rfc2217 port it then sets and checks the
 * server's line, connecting again while the server turns it away. Arrive receives bytes, passes
 * them through the Telnet client on an rfc2217 port, sends back any negotiation replies, and
 * appends the line data to pending_. Read drains pending_ and calls Arrive for more until its
 * deadline. gone_ marks a dead connection: Write refuses once it is set, and Open clears it.
 */
#include "link/NetPort.h"

#include "base/ErrorText.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace kev {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* TcpScheme = "tcp://";
constexpr const char* ComPortScheme = "rfc2217://";
// The gap between one refused attempt and the next connect inside Open.
constexpr std::chrono::milliseconds RetryPause{20};
// A send that finds no room for this long finds a connection that is stuck.
constexpr std::chrono::milliseconds SendWait{1000};

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

std::chrono::milliseconds Left(Clock::time_point deadline) {
    // Clamped at zero, so a passed deadline gives a wait of nothing rather than a negative one.
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

} // namespace

bool IsNetworkPort(const std::string& name) {
    return StartsWith(name, TcpScheme) || StartsWith(name, ComPortScheme);
}

std::optional<NetAddress> ParseNetAddress(const std::string& name) {
    NetAddress address;
    std::string rest;
    if (StartsWith(name, TcpScheme)) {
        rest = name.substr(std::string(TcpScheme).size());
    } else if (StartsWith(name, ComPortScheme)) {
        address.comPortControl = true;
        rest = name.substr(std::string(ComPortScheme).size());
    } else {
        return std::nullopt;
    }
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    address.host = rest.substr(0, colon);
    address.port = rest.substr(colon + 1);
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
        address.host = address.host.substr(1, address.host.size() - 2);
    else if (address.host.find(':') != std::string::npos)
        return std::nullopt; // an IPv6 address needs its brackets
    // The length check comes before stoi, so stoi never sees more than five digits; 0 and 70000
    // are both rejected.
    if (address.host.empty() || address.port.empty() || address.port.size() > 5 ||
        address.port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(address.port) < 1 || std::stoi(address.port) > 65535)
        return std::nullopt;
    return address;
}

bool NetPort::Fail(int error, std::string cause) {
    // Close comes first so that the error recorded next survives it; returning false lets callers
    // write return Fail(...).
    Close();
    openError_ = error;
    openCause_ = std::move(cause);
    return false;
}

bool NetPort::Open(const std::string& name, int baudRate, int stopBits, Parity parity) {
    Close();
    gone_ = false;
    openError_ = 0;
    openCause_.clear();
    const std::optional<NetAddress> address = ParseNetAddress(name);
    // A non-positive rate is rejected for raw TCP too, although raw TCP never uses it.
    if (!address || baudRate <= 0)
        return Fail(EINVAL,
                    "неверный сетевой адрес: нужно tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ");
    comPortControl_ = address->comPortControl;
    // One deadline covers every connect attempt, not each one separately.
    const Clock::time_point deadline = Clock::now() + ConnectWait;
    for (;;) {
        if (!Connect(*address, deadline))
            return false;
        if (!comPortControl_ || SetLine(baudRate, stopBits, parity))
            return true;
        // A server still letting go of the last connection turns the next one
        // away as it comes: tried again while the connect's time lasts.
        if (!turnedAway_ || Clock::now() + RetryPause >= deadline)
            return false;
        std::this_thread::sleep_for(RetryPause);
        // The failed SetLine left gone_ set, and the next attempt starts on a new connection.
        gone_ = false;
    }
}

bool NetPort::Connect(const NetAddress& address, Clock::time_point deadline) {
    switch (socket_.Connect(address.host, address.port, Left(deadline))) {
    case Socket::Outcome::Connected:
        break;
    case Socket::Outcome::NotResolved:
        return Fail(ENOENT, "имя узла " + address.host + " не найдено");
    case Socket::Outcome::Refused:
        return Fail(ECONNREFUSED, "соединение отклонено");
    case Socket::Outcome::NoAnswer:
        return Fail(ETIMEDOUT, "узел не отвечает");
    case Socket::Outcome::Failed:
        return Fail(socket_.Error(), ErrorText(socket_.Error()));
    }
    // The connect time is the first estimate of the round trip; SetLine may raise it.
    roundTrip_ = socket_.ConnectTime();
    openError_ = 0;
    openCause_.clear();
    // Each connection starts a new Telnet client, so neither agreed options nor answers carry over
    // from an earlier one.
    telnet_ = telnet::Client();
    pending_.clear();
    return true;
}

bool NetPort::SetLine(int baudRate, int stopBits, Parity parity) {
    const std::uint8_t parityValue = parity == Parity::Even  ? telnet::ParityEven
                                     : parity == Parity::Odd ? telnet::ParityOdd
                                                             : telnet::ParityNone;
    const std::uint8_t stopValue = stopBits == TwoStopBits ? telnet::TwoStops : telnet::OneStop;
    const struct {
        telnet::ComPortCommand command;
        telnet::Bytes value;
        std::string refusal;
    } settings[] = {
        {telnet::SetBaudRate, telnet::BaudValue(baudRate),
         "сервер не принял скорость " + std::to_string(baudRate) + " бод"},
        {telnet::SetDataSize, {8}, "сервер не принял 8 бит данных"},
        {telnet::SetParity, {parityValue}, "сервер не принял паритет " + ParityName(parity)},
        {telnet::SetStopSize,
         {stopValue},
         "сервер не принял стоп-биты: " + std::to_string(stopValue)},
    };
    // The greeting and all four settings go out in one send; the loop below then waits until every
    // one of them has an answer.
    telnet::Bytes request = telnet_.Greeting();
    for (const auto& s : settings) {
        const telnet::Bytes command = telnet::ComPort(s.command, s.value);
        request.insert(request.end(), command.begin(), command.end());
    }
    // The deadline starts before the send, so sending and waiting share SettingWait.
    const Clock::time_point deadline = Clock::now() + SettingWait;
    if (!SendRaw(request))
        return Fail(ECONNRESET, "соединение разорвано");
    const auto answered = [&] {
        return std::all_of(std::begin(settings), std::end(settings),
                           [&](const auto& s) { return telnet_.Answer(s.command) != nullptr; });
    };
    turnedAway_ = false;
    while (!answered()) {
        if (telnet_.Refused())
            return Fail(EPROTONOSUPPORT, "сервер не даёт управлять портом (RFC 2217)");
        if (!Arrive(Left(deadline))) {
            // A drop before the baud-rate answer counts as being turned away, which lets Open try
            // again; a drop after it does not.
            turnedAway_ = gone_ && !telnet_.Answer(telnet::SetBaudRate);
            return gone_ ? Fail(ECONNRESET, "соединение разорвано")
                         : Fail(ETIMEDOUT, "сервер не ответил на настройку порта");
        }
    }
    for (const auto& s : settings)
        if (*telnet_.Answer(s.command) != s.value)
            return Fail(EINVAL, s.refusal);
    // The line is purged as a port of this machine is after opening; the
    // answer, once the server has settled, gives the round trip.
    const Clock::time_point purged = Clock::now();
    if (!PurgeServer(deadline))
        return gone_ ? Fail(ECONNRESET, "соединение разорвано")
                     : Fail(ETIMEDOUT, "сервер не ответил на настройку порта");
    // The round trip is the larger of the connect time and the time the purge took to be answered.
    roundTrip_ = std::max(
        roundTrip_, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - purged));
    pending_.clear(); // nothing from before the line was set is the panel's reply
    return true;
}

bool NetPort::PurgeServer(Clock::time_point deadline) {
    // Earlier answers are forgotten so that only a fresh purge answer ends the wait.
    telnet_.ForgetAnswers();
    if (!SendRaw(telnet::ComPort(telnet::PurgeData, telnet::PurgeBoth)))
        return false;
    while (!telnet_.Answer(telnet::PurgeData))
        if (!Arrive(Left(deadline)))
            return false;
    return true;
}

void NetPort::Close() {
    if (!socket_.IsOpen())
        return;
    // Purge sends on the still-open socket, so it must run before the socket closes.
    Purge();
    socket_.Close();
    pending_.clear();
}

bool NetPort::SendRaw(const telnet::Bytes& bytes) {
    if (socket_.Send(bytes.data(), bytes.size(), SendWait))
        return true;
    // A send that failed only for lack of room leaves the connection counted alive; any other
    // error marks it gone.
    if (socket_.Error() != EAGAIN && socket_.Error() != EWOULDBLOCK)
        gone_ = true;
    return false;
}

bool NetPort::Arrive(std::chrono::milliseconds wait) {
    std::uint8_t chunk[512];
    const long n = socket_.Receive(chunk, sizeof chunk, wait);
    if (n < 0) {
        gone_ = true;
        return false;
    }
    // A receive of zero bytes counts as nothing arriving within the wait, and it does not mark the
    // connection gone.
    if (n == 0)
        return false;
    const std::span<const std::uint8_t> in(chunk, static_cast<std::size_t>(n));
    if (!comPortControl_) {
        // On raw TCP every byte belongs to the line, unchanged.
        pending_.insert(pending_.end(), in.begin(), in.end());
        return true;
    }
    telnet::Bytes reply;
    telnet_.Take(in, pending_, reply);
    if (!reply.empty())
        SendRaw(reply);
    return true;
}

void NetPort::Purge() {
    if (!socket_.IsOpen())
        return;
    // The server's answer is awaited: the request then acknowledges it as it
    // goes, and the server never holds the reply back until a delayed
    // acknowledgement comes (40 ms here, 200 ms on Windows).
    if (comPortControl_)
        PurgeServer(Clock::now() + SendWait);
    // What has arrived already; a line that never falls silent still ends it.
    for (int chunks = 0; chunks < 64 && Arrive(std::chrono::milliseconds(0)); ++chunks) {
    }
    // Cleared after the loop, so the bytes the loop drew in are dropped too.
    pending_.clear();
}

bool NetPort::Write(const std::uint8_t* data, std::size_t count, std::size_t& written) {
    written = 0;
    if (!socket_.IsOpen() || gone_)
        return false;
    const std::span<const std::uint8_t> bytes(data, count);
    // On an rfc2217 port each 255 is doubled so the server does not read it as a command. written
    // counts the caller's bytes, not the escaped ones: three bytes holding one 255 send four and
    // report three.
    if (!SendRaw(comPortControl_ ? telnet::Escaped(bytes)
                                 : telnet::Bytes(bytes.begin(), bytes.end())))
        return false;
    written = count;
    return true;
}

bool NetPort::Read(std::uint8_t* data, std::size_t count, std::size_t& received,
                   std::chrono::milliseconds wait) {
    received = 0;
    if (!socket_.IsOpen())
        return false;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        // Bytes beyond count stay in pending_ for the next Read.
        const std::size_t take = std::min(count - received, pending_.size());
        std::copy_n(pending_.begin(), take, data + received);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(take));
        received += take;
        if (received == count)
            return true;
        // A wait of 0 still takes what is there already.
        if (!Arrive(Left(deadline)))
            return false;
    }
}

} // namespace kev
