#pragma once
// Serves a Panel on a pseudo-terminal from a thread of its own: the tools open
// the terminal's slave side as they would a serial adapter.

#include "sim/FrameAssembler.h"
#include "sim/Panel.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kev::sim {

class PtyServer {
public:
    using Log = std::function<void(const std::string&)>;

    explicit PtyServer(Panel panel = Panel(), Log log = {});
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

    // Runs f on the panel while the server is kept from answering.
    template <class F> auto WithPanel(F f) {
        std::lock_guard lock(mutex_);
        return f(panel_);
    }

private:
    void Serve();
    void Reply(const Frame& frame);
    // Closes the terminal: the tool's side reads as an unplugged adapter.
    void HangUp();

    Panel panel_;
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
