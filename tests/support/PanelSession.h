#pragma once
// A simulated panel and a connection to it with fixed settings, as kevcfg makes one.

#include "base/UserError.h"
#include "link/PanelConnection.h"
#include "support/SimulatedPanel.h"

#include <algorithm>
#include <functional>
#include <string>

struct PanelSession {
    explicit PanelSession(kev::sim::PanelState state = {}, kev::sim::FaultPlan plan = {},
                          std::chrono::milliseconds wait = std::chrono::milliseconds(200))
        : panel(state, std::move(plan)), recording(wait),
          connection(recording.link, {panel.server.PortName()}, "1") {}

    // The block numbers of the reads (sub 1) or writes (sub 2) the panel received.
    std::vector<int> BlockRequests(std::uint8_t sub) {
        std::vector<int> blocks;
        for (const kev::sim::Frame& f : panel.Received())
            if (f.size() > 5 && f[1] == 0x46 && f[4] == sub)
                blocks.push_back(f[5]);
        return blocks;
    }
    // How many frames of one function (and sub-function of the service function).
    int Count(std::uint8_t function, int sub = -1) {
        const auto frames = panel.Received();
        return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const auto& f) {
            return f[1] == function && (sub < 0 || (f.size() > 4 && f[4] == sub));
        }));
    }

    SimulatedPanel panel;
    RecordingLink recording;
    kev::FixedConnection connection;
};

// The message a command raised, or "" when it finished.
inline std::string MessageOf(const std::function<void()>& command) {
    try {
        command();
    } catch (const kev::UserError& e) {
        return e.what();
    }
    return "";
}
