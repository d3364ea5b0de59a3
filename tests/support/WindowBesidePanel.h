#pragma once
// The main window beside a simulated panel, as `make run` starts them: the
// panel is announced before the window lists the ports, and the window's
// connection pop-up has it chosen. Questions are answered by a script.

#include "app/ConnectionPopup.h"
#include "app/MainWindow.h"
#include "link/PortAnnouncements.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

struct WindowBesidePanel : ::testing::Test {
    explicit WindowBesidePanel(kev::sim::PanelState state = {}) : panel(std::move(state)) {
        window.findChild<ConnectionPopup*>()->SelectPort(panel.server.PortName());
    }
    ~WindowBesidePanel() override { ::unsetenv("KEV_SIM_DIR"); }

    // In this order: the announcement folder, the panel announced in it, the window.
    TempDir announcements;
    bool inAnnouncements = ::setenv("KEV_SIM_DIR", announcements.path.c_str(), 1) == 0;
    TempDir files;
    SimulatedPanel panel;
    bool announced = (kev::AnnouncePort(panel.server.PortName()), true);
    kev::Workspace ws;
    kev::Document doc{ws};
    ScriptedDialogs dialogs;
    // Fault tests need not wait out whole seconds; the program keeps 1000 ms.
    kev::TModbus link{{}, std::chrono::milliseconds(200)};
    MainWindow window{doc, dialogs, link};
};
