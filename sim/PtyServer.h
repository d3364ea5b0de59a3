#pragma once
// Serves a Panel, or a bus of them, on a pseudo-terminal from a thread of its
// own: the tools open the terminal's slave side as they would a serial adapter.

#include "sim/FrameAssembler.h"
#include "sim/Panel.h"
#include "sim/PtyLine.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kev::sim {

class PtyServer {
public:
    using Log = std::function<void(const std::string&)>;

    // One panel hearing every request at any speed. wire: each reply held back
    // as long as the request and the reply would take on a real line.
    explicit PtyServer(Panel panel = Panel(), Log log = {}, bool wire = false);
    // A bus: a request reaches only the panel with its address and the speed the
    // tool set; a request no panel hears goes unanswered.
    PtyServer(std::vector<BusPanel> bus, bool wire, Log log = {});
    ~PtyServer() { Stop(); }
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the terminal and starts serving; false (with errno set) when no
    // terminal could be had.
    bool Start();
    void Stop();

    // The name the tools list, such as pts/3; "/dev/" and the name open it.
    const std::string& PortName() const { return portName_; }
    std::string Path() const { return "/dev/" + portName_; }

    // The line as the last tool (or a device server for it) set the terminal.
    LineFormat Line() const;

    // Runs f on the panel (on a bus, its first) while the server is kept from answering.
    template <class F> auto WithPanel(F f) { return WithBusPanel(0, std::move(f)); }
    // The same for a panel of the bus, counted in the order given.
    template <class F> auto WithBusPanel(std::size_t index, F f) {
        std::lock_guard lock(mutex_);
        return f(stations_.at(index).panel);
    }
    std::size_t PanelCount() const { return stations_.size(); }

private:
    struct Station {
        Panel panel;
        int baud = 0; // on a bus, the one speed it hears
    };
    using Clock = std::chrono::steady_clock;

    void Serve();
    // arrival: when the request's last byte was read.
    void Reply(const Frame& frame, Clock::time_point arrival);
    // The station that hears frame at speed, or nullptr.
    Station* Listener(const Frame& frame, int speed);
    // Closes the terminal: the tool's side reads as an unplugged adapter.
    void HangUp();

    std::vector<Station> stations_;
    bool bus_ = false;
    bool wire_ = false;
    Log log_;
    FrameAssembler assembler_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    int master_ = -1;
    // Held open so that the terminal keeps its settings and never hangs up
    // between two exchanges of the tools.
    int slave_ = -1;
    std::string portName_;
};

} // namespace kev::sim
