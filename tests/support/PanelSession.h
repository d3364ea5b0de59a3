#pragma once
// A simulated panel and a connection to it with fixed settings, as kevcfg makes one.

#include "base/UserError.h"
#include "link/PanelConnection.h"
#include "support/SimulatedPanel.h"

#include <functional>
#include <string>

struct PanelSession {
    explicit PanelSession(kev::sim::PanelState state = {}, kev::sim::FaultPlan plan = {},
                          std::chrono::milliseconds wait = std::chrono::milliseconds(200))
        : panel(state, std::move(plan)), recording(wait),
          connection(recording.link, {panel.server.PortName()}, "1") {}

    SimulatedPanel panel;
    RecordingLink recording;
    kev::FixedConnection connection;
};

// The message a command raised and the cause under it; both "" when it finished.
struct Failure {
    std::string message, cause;
};
inline Failure FailureOf(const std::function<void()>& command) {
    try {
        command();
    } catch (const kev::UserError& e) {
        return {e.what(), e.Detail()};
    }
    return {};
}

// The message a command raised, or "" when it finished.
inline std::string MessageOf(const std::function<void()>& command) {
    return FailureOf(command).message;
}
