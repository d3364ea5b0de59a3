#pragma once
// What a request to the panel gives: its reply decoded, or the failure with
// its kind and its cause in words, for the line under the command's message.

#include <string>
#include <utility>
#include <variant>

namespace kev {

struct LinkFailure {
    enum Kind {
        BadRequest,   // nothing sent: no such block
        NotOpen,      // the port is not open
        NotSent,      // the request did not leave
        NoReply,      // nothing came
        Incomplete,   // a reply began and stopped short
        Unrecognised, // bytes came, but no reply to this request among them
        BadCrc,       // the reply came damaged
        Refused,      // the panel answered with an exception
        LineGone,     // the adapter went away
        Interrupted,  // the run was asked to stop
    } kind;
    std::string cause;
};

template <class T> class [[nodiscard]] LinkResult {
public:
    LinkResult(T value) : result_(std::move(value)) {}
    LinkResult(LinkFailure failure) : result_(std::move(failure)) {}

    explicit operator bool() const { return result_.index() == 0; }
    // The reply; only after a success (a failure raises std::bad_variant_access).
    const T& operator*() const { return std::get<T>(result_); }
    const T* operator->() const { return &std::get<T>(result_); }
    const LinkFailure& Failure() const { return std::get<LinkFailure>(result_); }
    const std::string& Cause() const { return Failure().cause; }

private:
    std::variant<T, LinkFailure> result_;
};

// The reply of a request that answers nothing but "taken".
struct Taken {};

} // namespace kev
