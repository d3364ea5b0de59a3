/*
 * Builds the Telnet bytes a client sends to a serial-port server using the COM-port option, and
 * decodes what the server sends back. Client::Take walks incoming bytes through a state machine
 * whose state persists between calls, so a command split across reads resumes where it stopped;
 * data bytes go to one output and negotiation replies to another. Option state lives in weWill_
 * and theyWill_, which Greeting primes, and Negotiate answers only requests that change it, so
 * agreement does not loop. Server answers to COM-port commands are kept by command for Answer to
 * look up.
 */
#include "link/ComPortTelnet.h"

namespace kev::telnet {

namespace {

// The options this client takes up: the COM-port option and 8-bit bytes from
// its own side, 8-bit bytes and no go-ahead from the server's. Echo and
// everything else are declined.
bool WeTakeUp(std::uint8_t option) {
    return option == ComPortOption || option == BinaryOption || option == SuppressGoAheadOption;
}
bool TheyMay(std::uint8_t option) {
    return option == BinaryOption || option == SuppressGoAheadOption;
}

void Append(Bytes& to, std::initializer_list<std::uint8_t> bytes) {
    to.insert(to.end(), bytes);
}

} // namespace

Bytes Escaped(std::span<const std::uint8_t> data) {
    Bytes out;
    out.reserve(data.size() + 4);
    for (std::uint8_t b : data) {
        out.push_back(b);
        // An IAC byte in the data is doubled, so the receiver does not read it as a command.
        if (b == Iac)
            out.push_back(Iac);
    }
    return out;
}

Bytes ComPort(ComPortCommand command, std::span<const std::uint8_t> value) {
    Bytes out{Iac, Sb, ComPortOption, command};
    const Bytes escaped = Escaped(value);
    out.insert(out.end(), escaped.begin(), escaped.end());
    Append(out, {Iac, Se});
    return out;
}

Bytes ComPort(ComPortCommand command, std::uint8_t value) {
    return ComPort(command, std::span<const std::uint8_t>(&value, 1));
}

Bytes BaudValue(int baud) {
    const auto b = static_cast<std::uint32_t>(baud);
    // Big-endian: 9600 is 0x00002580, sent as 0x00 0x00 0x25 0x80.
    return {static_cast<std::uint8_t>(b >> 24), static_cast<std::uint8_t>(b >> 16),
            static_cast<std::uint8_t>(b >> 8), static_cast<std::uint8_t>(b)};
}

Bytes Client::Greeting() {
    // Marked on before any answer comes, so a server that agrees to these requests gets no reply
    // back.
    weWill_[ComPortOption] = weWill_[BinaryOption] = theyWill_[BinaryOption] = true;
    return {Iac, Will, ComPortOption, Iac, Will, BinaryOption, Iac, Do, BinaryOption};
}

const Bytes* Client::Answer(ComPortCommand command) const {
    const auto found = answers_.find(command);
    return found == answers_.end() ? nullptr : &found->second;
}

void Client::Take(std::span<const std::uint8_t> in, Bytes& data, Bytes& reply) {
    for (std::uint8_t b : in) {
        switch (state_) {
        case State::Data:
            if (b == Iac)
                state_ = State::Command;
            else
                data.push_back(b);
            break;
        case State::Command:
            if (b == Iac) { // a doubled 255 is a data byte
                data.push_back(b);
                state_ = State::Data;
            } else if (b == Sb) {
                sub_.clear();
                state_ = State::Sub;
            } else if (b >= Will) {
                verb_ = b;
                state_ = State::Option;
            } else {
                state_ = State::Data; // a two-byte command (no operation, go ahead): nothing to do
            }
            break;
        case State::Option:
            Negotiate(verb_, b, reply);
            state_ = State::Data;
            break;
        case State::Sub:
            if (b == Iac)
                state_ = State::SubIac;
            else
                sub_.push_back(b);
            break;
        case State::SubIac:
            if (b == Se) {
                Subnegotiation();
                state_ = State::Data;
            } else {
                sub_.push_back(b); // a doubled 255 inside the value
                state_ = State::Sub;
            }
            break;
        }
    }
}

void Client::Negotiate(std::uint8_t verb, std::uint8_t option, Bytes& reply) {
    switch (verb) {
    case Do:
        if (!WeTakeUp(option))
            Append(reply, {Iac, Wont, option});
        else if (!weWill_[option])
            Append(reply, {Iac, Will, option});
        weWill_[option] = WeTakeUp(option);
        break;
    case Dont:
        if (weWill_[option])
            Append(reply, {Iac, Wont, option});
        weWill_[option] = false;
        if (option == ComPortOption)
            refused_ = true;
        break;
    case Will:
        if (!TheyMay(option))
            Append(reply, {Iac, Dont, option});
        else if (!theyWill_[option])
            Append(reply, {Iac, Do, option});
        theyWill_[option] = TheyMay(option);
        break;
    case Wont:
        if (theyWill_[option])
            Append(reply, {Iac, Dont, option});
        theyWill_[option] = false;
        break;
    }
}

void Client::Subnegotiation() {
    // Notices of the line's and the modem's state come unasked: only the
    // answers to the client's commands matter here.
    if (sub_.size() < 2 || sub_[0] != ComPortOption || sub_[1] <= ServerOffset)
        return;
    // The server answers command c under c plus ServerOffset. The offset is removed so that the
    // answer is filed under the client's own command, replacing any earlier one.
    answers_[static_cast<std::uint8_t>(sub_[1] - ServerOffset)] =
        Bytes(sub_.begin() + 2, sub_.end());
}

} // namespace kev::telnet
