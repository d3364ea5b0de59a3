#pragma once
// A simulated panel served on a real pseudo-terminal, and a link opened on it.

#include "link/TModbus.h"
#include "sim/PtyServer.h"

#include <chrono>
#include <string>
#include <vector>

struct SimulatedPanel {
    explicit SimulatedPanel(kev::sim::PanelState state = {}, kev::sim::FaultPlan plan = {})
        : server(kev::sim::Panel(state, std::move(plan))) {
        server.Start();
    }

    std::vector<kev::sim::Frame> Received() {
        return server.WithPanel([](kev::sim::Panel& p) { return p.Received(); });
    }
    kev::sim::PanelState State() {
        return server.WithPanel([](kev::sim::Panel& p) { return p.State(); });
    }
    void SetPlan(kev::sim::FaultPlan plan) {
        server.WithPanel([&](kev::sim::Panel& p) { p.Plan() = std::move(plan); });
    }

    kev::sim::PtyServer server;
};

// The link as the program holds it, with its status texts and beeps collected.
struct RecordingLink {
    explicit RecordingLink(std::chrono::milliseconds wait = std::chrono::milliseconds(200))
        : link([this](const std::string& s) { status.push_back(s); }, wait) {
        link.SetBeep([this] { ++beeps; });
    }

    std::vector<std::string> status;
    int beeps = 0;
    kev::TModbus link;
};
