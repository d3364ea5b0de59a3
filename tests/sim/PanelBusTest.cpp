// Several simulated panels on one pseudo-terminal, asked by the real link:
// who answers at which speed and address, the --panel option, and --wire.

#include "link/Identification.h"
#include "sim/PtyLine.h"
#include "sim/SimOptions.h"
#include "support/SimProcess.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

using namespace kev;
using sim::BusPanel;

namespace {

// The reply wait given to every TModbus built in this file.
constexpr std::chrono::milliseconds ReplyWait{150};

// Builds a bus panel from address, family, speed and parity; every other panel field stays at its
// default.
BusPanel At(int address, int family, int baud, Parity parity = Parity::None) {
    BusPanel panel;
    panel.state.address = address;
    panel.state.family = family;
    panel.baud = baud;
    panel.parity = parity;
    return panel;
}

// heard is filled from the trace whether or not a valid reply arrived, so a test can demand total
// silence and not just no answer.
struct Exchange {
    bool answered = false;
    std::array<std::uint8_t, 4> id{}; // bytes 2..5 of the reply
    std::vector<std::uint8_t> heard;  // every byte that came back
};

// Report Slave ID as the tool sends it, with the line at baud.
Exchange Identify(const std::string& path, int baud, int address) {
    // The link always opens with no parity and two stop bits, yet the first test still expects the
    // Even and Odd panels to answer at their own speeds.
    Exchange e;
    TModbus link({}, ReplyWait);
    link.SetTrace([&e](bool sent, std::span<const std::uint8_t> frame) {
        if (!sent)
            e.heard.insert(e.heard.end(), frame.begin(), frame.end());
    });
    // A port that will not open records a failure and returns an exchange with answered false, so
    // the loops keep going.
    if (link.Open(path, baud, TwoStopBits, Parity::None, FrameBufferSize) < 0) {
        ADD_FAILURE() << "cannot open " << path << " at " << baud;
        return e;
    }
    const auto id = link.ReportSlaveId(address);
    e.answered = static_cast<bool>(id);
    if (id)
        e.id = *id;
    return e;
}

// True only when the four bytes equal an entry of FamilyIdentification.
bool IsPanelIdentification(const std::array<std::uint8_t, 4>& id) {
    return std::find(FamilyIdentification.begin(), FamilyIdentification.end(), id) !=
           FamilyIdentification.end();
}

} // namespace

// Guards: a panel answering at a speed or an address not its own, or anyone
// answering for an address no panel has.
TEST(PanelBus, EachPanelAnswersOnlyAtItsOwnSpeedAndAddress) {
    // Three panels with distinct speeds and addresses, swept over 3 speeds by 4 addresses; address
    // 4 has no panel at any speed.
    const std::vector<BusPanel> panels{At(1, Family07, 9600), At(2, Family09, 19200, Parity::Even),
                                       At(3, Family07, 28800, Parity::Odd)};
    SimulatedBus bus(panels);
    for (int baud : {9600, 19200, 28800})
        for (int address : {1, 2, 3, 4}) {
            // Only an exact match of address and speed counts: address 2 asked at 9600 must stay
            // silent, since panel 2 listens at 19200.
            const auto own = std::find_if(panels.begin(), panels.end(), [&](const BusPanel& p) {
                return p.state.address == address && p.baud == baud;
            });
            const Exchange e = Identify(bus.server.Path(), baud, address);
            SCOPED_TRACE("address " + std::to_string(address) + " at " + std::to_string(baud));
            if (own == panels.end()) {
                EXPECT_FALSE(e.answered);
                // No bytes at all may come back, not even an answer garbled by a wrong speed.
                EXPECT_TRUE(e.heard.empty()) << HexBytes(e.heard);
            } else {
                ASSERT_TRUE(e.answered);
                EXPECT_EQ(e.id, FamilyIdentification[own->state.family]);
            }
        }
    // Each panel's log must hold exactly one frame, its address with function 0x11 (Report Slave
    // ID) and a CRC, so no request at another speed or address ever reached it.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const auto a = static_cast<std::uint8_t>(panels[i].state.address);
        EXPECT_EQ(bus.Received(i), std::vector<sim::Frame>{sim::WithCrc({a, 0x11})})
            << "panel " << int{a} << " hears only its own request at its own speed";
    }
}

// Guards: a device of another kind on the bus passing for a panel.
TEST(PanelBus, AForeignDeviceAnswersWithOtherIdentification) {
    // Both devices share one speed, so only the identification bytes tell the foreign device from
    // the panel.
    SimulatedBus bus({At(5, sim::OtherFamily, 9600), At(6, Family09, 9600)});
    const Exchange foreign = Identify(bus.server.Path(), 9600, 5);
    ASSERT_TRUE(foreign.answered);
    EXPECT_FALSE(IsPanelIdentification(foreign.id)) << HexBytes(foreign.id);
    const Exchange panel = Identify(bus.server.Path(), 9600, 6);
    ASSERT_TRUE(panel.answered);
    EXPECT_EQ(panel.id, FamilyIdentification[Family09]);
}

// Guards: a reply handed over sooner than the request and the reply would take
// on a real line at the speed set.
TEST(PanelBus, WireHoldsEachReplyForItsTimeOnTheLine) {
    // The second argument turns on wire timing for the bus.
    SimulatedBus bus({At(1, Family07, 9600)}, true);
    TModbus link({}, ReplyWait);
    ASSERT_GE(link.Open(bus.server.Path(), 9600, TwoStopBits, Parity::None, FrameBufferSize), 0);
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.ReportSlaveId(1));
    const auto took = std::chrono::steady_clock::now() - sent;
    // The round trip must last at least the line time of 12 bytes at 9600 baud.
    EXPECT_GE(took, sim::WireTime(4 + 8, 9600)) << "the request's 4 bytes and the reply's 8";
}

// Guards: the program ignoring its --panel and --wire options.
TEST(PanelBus, TheProgramServesTheBusItIsGiven) {
    // The program started below inherits KEV_SIM_DIR, pointed at a temporary directory and unset
    // at the end.
    TempDir announcements;
    ::setenv("KEV_SIM_DIR", announcements.path.c_str(), 1);
    // Panel 7 runs family 09 at 19200; 8:99 gives no speed, and the checks below reach it at 9600.
    SimProcess program(KEV_PANEL_SIM, {"--panel", "7:09:19200", "--panel", "8:99", "--wire"});
    // The program's first printed line is the port name under /dev.
    const std::string path = "/dev/" + program.FirstLine();
    const Exchange panel = Identify(path, 19200, 7);
    EXPECT_TRUE(panel.answered);
    EXPECT_EQ(panel.id, FamilyIdentification[Family09]);
    // Panel 7 answers only at its own speed, so 9600 stays unanswered.
    EXPECT_FALSE(Identify(path, 9600, 7).answered);
    const Exchange foreign = Identify(path, 9600, 8);
    EXPECT_TRUE(foreign.answered);
    EXPECT_FALSE(IsPanelIdentification(foreign.id));
    program.Stop();
    ::unsetenv("KEV_SIM_DIR");
}

// Guards: a --panel field lost or misread, or the shared options not reaching
// every panel of the bus.
TEST(PanelBusOptions, EachPanelTakesItsFieldsAndTheSharedOptions) {
    // Fields run address, family, speed, parity; a panel of just 3 gets Family07 at 9600 with no
    // parity, and 7 and 07 name the same family; --firmware, --board, --no-reply and --wire,
    // placed before, between and after the panels, reach every panel.
    const sim::SimOptions o =
        sim::ParseSimOptions({"--firmware", "1.6", "--panel", "3", "--board", "0xFF", "--panel",
                              "4:09:14400:odd", "--panel", "5:99:115200:even", "--panel",
                              "3:7:19200:none", "--no-reply", "read:3", "--wire"});
    struct Expected {
        int address, family, baud;
        Parity parity;
    };
    const std::vector<Expected> expected{{3, Family07, 9600, Parity::None},
                                         {4, Family09, 14400, Parity::Odd},
                                         {5, sim::OtherFamily, 115200, Parity::Even},
                                         {3, Family07, 19200, Parity::None}};
    ASSERT_EQ(o.bus.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const BusPanel& p = o.bus[i];
        SCOPED_TRACE("panel " + std::to_string(i));
        EXPECT_EQ(p.state.address, expected[i].address);
        EXPECT_EQ(p.state.family, expected[i].family);
        EXPECT_EQ(p.baud, expected[i].baud);
        EXPECT_EQ(p.parity, expected[i].parity);
        EXPECT_EQ(p.state.firmwareMinor, 6);
        EXPECT_EQ(p.state.board, 0xFF);
        EXPECT_EQ(p.state.image, sim::FactoryImage());
        ASSERT_EQ(p.plan.rules.size(), 1u);
        EXPECT_EQ(p.plan.rules[0].block, 3);
    }
    EXPECT_TRUE(o.wire);

    // Without --panel the bus stays empty and wire timing is off.
    const sim::SimOptions single = sim::ParseSimOptions({"--address", "9"});
    EXPECT_TRUE(single.bus.empty());
    EXPECT_FALSE(single.wire);
}

// Guards: a bus the simulator could not serve as asked, taken silently.
TEST(PanelBusOptions, BadPanelsAreRefused) {
    // Refused: addresses 0 and 256, an empty or trailing field, family 256, speeds 12345 and 4800,
    // parity mark, a fifth field, address 5 twice, --panel mixed with --address or --family in
    // either order, and --panel without a value.
    const std::vector<std::vector<std::string>> bad{{"--panel", "0"},
                                                    {"--panel", "256"},
                                                    {"--panel", ""},
                                                    {"--panel", "5:"},
                                                    {"--panel", "5:256"},
                                                    {"--panel", "5:07:12345"},
                                                    {"--panel", "5:07:4800"},
                                                    {"--panel", "5:07:9600:mark"},
                                                    {"--panel", "5:07:9600:none:1"},
                                                    {"--panel", "5", "--panel", "5:09"},
                                                    {"--panel", "5", "--address", "6"},
                                                    {"--family", "09", "--panel", "5"},
                                                    {"--panel"}};
    for (const auto& args : bad) {
        std::string call;
        // The arguments joined with spaces, so a failure names the whole call.
        for (const std::string& a : args)
            call += a + ' ';
        EXPECT_THROW(sim::ParseSimOptions(args), sim::SimUsageError) << call;
    }
}
