#pragma once
// The command line of kev-panel-sim: the panel (or bus of panels) it plays
// and the fault plan.

#include "sim/Panel.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace kev::sim {

struct SimOptions {
    PanelState state;
    FaultPlan plan;
    // The panels of a bus, each with the state and plan above but for its
    // address and family; empty: the one panel above, answering at any speed.
    std::vector<BusPanel> bus;
    bool wire = false;
    bool verbose = false;
    bool help = false;
    bool version = false; // --version or -V
};

class SimUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char* const SimUsage;

// args excludes the program name. Raises SimUsageError for a bad call and
// UserError for an --image file the tool would not open.
SimOptions ParseSimOptions(const std::vector<std::string>& args);

// A new configuration with its check words: what a fresh panel holds.
ConfigImage FactoryImage();

} // namespace kev::sim
