#pragma once
// Failures meant for the user carry the system's own message; a cancellation is
// a silent abort that shows nothing.

#include <stdexcept>
#include <string>

namespace kev {

class UserError : public std::runtime_error {
public:
    // detail: what caused it, where known (no reply, a bad CRC, a refusal, the
    // block it concerned), for a second line under the message.
    explicit UserError(const std::string& message, std::string detail = {})
        : std::runtime_error(message), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

// The error box appends a full stop unless the message already ends in a
// character whose code is 46 ('.') or lower. Messages are UTF-8: the last byte of
// a multi-byte character is above 0x7F, so a Cyrillic ending gets the stop too.
std::string WithFullStop(const std::string& message);

} // namespace kev
