/*
 * The raw layer of the Modbus link. Open picks the serial or the network line by the name of the
 * path. Send, Receive and TakePending pass bytes through whichever line was chosen, report byte
 * counts to the status sink, and show frames to the trace.
 */
#include "link/TModbus.h"

#include <cstdio>

namespace kev {

// For example, 420 µs becomes 0.42 and prints as "0.4 мс".
std::string RoundTripText(std::chrono::microseconds roundTrip) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f мс", static_cast<double>(roundTrip.count()) / 1000.0);
    return text;
}

TModbus::TModbus(StatusSink status, std::chrono::milliseconds receiveWait)
    : status_(std::move(status)), receiveWait_(receiveWait) {}

int TModbus::Open(const std::string& path, int baudRate, int stopBits, Parity parity,
                  std::size_t bufferSize) {
    Close();
    // port_ keeps the chosen line even when opening fails, so OpenError and OpenCause read that
    // line's error.
    port_ = IsNetworkPort(path) ? static_cast<Line*>(&net_) : &serial_;
    if (!port_->Open(path, baudRate, stopBits, parity))
        return -1;
    // The buffer is sized only after a successful open, so it stays empty while the link is
    // closed.
    buffer_.assign(bufferSize, 0);
    Status(path);
    if (port_ == &net_)
        Status("время обхода сети " + RoundTripText(RoundTrip()));
    return port_->Handle();
}

void TModbus::Close() {
    port_->Close();
    buffer_.clear();
    buffer_.shrink_to_fit();
}

bool TModbus::Send(const std::uint8_t* data, std::size_t count) {
    // Late or unexpected bytes must never be taken for the reply to this request.
    port_->Purge();
    std::size_t written = 0;
    const bool ok = port_->Write(data, count, written);
    if (trace_)
        trace_(true, {data, written});
    Status(std::to_string(written));
    return ok;
}

std::vector<std::uint8_t> TModbus::TakePending() {
    // Reads at most 256 bytes with a zero wait, so only what has already arrived is taken.
    std::vector<std::uint8_t> pending(256);
    std::size_t got = 0;
    if (IsOpen())
        port_->Read(pending.data(), pending.size(), got, std::chrono::milliseconds(0));
    pending.resize(got);
    if (trace_ && got > 0)
        trace_(false, pending);
    return pending;
}

bool TModbus::Receive(std::uint8_t* data, std::size_t count, int& received,
                      std::chrono::milliseconds waitMs) {
    std::size_t got = 0;
    const bool ok = port_->Read(data, count, got, waitMs);
    // The received count is narrowed to int for callers.
    received = static_cast<int>(got);
    if (trace_ && got > 0)
        trace_(false, {data, got});
    Status(std::to_string(got));
    return ok;
}

} // namespace kev
