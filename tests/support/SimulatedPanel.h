#pragma once
// A simulated panel served on a real pseudo-terminal, and a link opened on it.

#include "link/TModbus.h"
#include "sim/PtyServer.h"

#include <algorithm>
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
    // The requests with the time each arrived whole.
    struct Stamped {
        kev::sim::Frame frame;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Stamped> Stamps() {
        return server.WithPanel([](kev::sim::Panel& p) {
            std::vector<Stamped> stamps;
            for (std::size_t i = 0; i < p.Received().size(); ++i)
                stamps.push_back({p.Received()[i], p.ReceivedAt()[i]});
            return stamps;
        });
    }
    kev::sim::PanelState State() {
        return server.WithPanel([](kev::sim::Panel& p) { return p.State(); });
    }
    // The block numbers of the reads (sub 1) or writes (sub 2) the panel received.
    std::vector<int> BlockRequests(std::uint8_t sub) {
        std::vector<int> blocks;
        for (const kev::sim::Frame& f : Received())
            if (f.size() > 5 && f[1] == 0x46 && f[4] == sub)
                blocks.push_back(f[5]);
        return blocks;
    }
    // How many frames of one function (and sub-function of the service function).
    int Count(std::uint8_t function, int sub = -1) {
        const auto frames = Received();
        return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const auto& f) {
            return f[1] == function && (sub < 0 || (f.size() > 4 && f[4] == sub));
        }));
    }
    void SetPlan(kev::sim::FaultPlan plan) {
        server.WithPanel([&](kev::sim::Panel& p) { p.Plan() = std::move(plan); });
    }

    kev::sim::PtyServer server;
};

// Several simulated panels sharing one pseudo-terminal, each at its own speed.
struct SimulatedBus {
    explicit SimulatedBus(std::vector<kev::sim::BusPanel> panels, bool wire = false)
        : server(std::move(panels), wire) {
        server.Start();
    }

    // The frames the panel at index (in the order given) heard.
    std::vector<kev::sim::Frame> Received(std::size_t index) {
        return server.WithBusPanel(index, [](kev::sim::Panel& p) { return p.Received(); });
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
