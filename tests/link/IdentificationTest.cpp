// Who answers at the address: families, foreign devices, silence, firmware.

#include "link/Identification.h"
#include "base/UserError.h"
#include "support/SimulatedPanel.h"

#include <gtest/gtest.h>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::Frame;
using kev::sim::PanelState;
using kev::sim::RequestKind;

namespace {

// The default firmware, 1.7, passes the version check, while 1.6 and 2.0 in the cases below do
// not.
PanelState Panel(int family, int major = 1, int minor = 7) {
    PanelState s;
    s.family = family;
    s.firmwareMajor = major;
    s.firmwareMinor = minor;
    return s;
}

// The message Connect raised, or "" when it returned.
std::string ConnectMessage(SimulatedPanel& panel, bool checkVersion, int* family = nullptr) {
    // Each call uses a fresh RecordingLink, so one call's open port or failure never carries over
    // to the next.
    RecordingLink r;
    try {
        // The family is written only when Connect returns. After an exception, *family keeps its
        // earlier value.
        const int f = Connect(r.link, {panel.server.PortName()}, "1", checkVersion).family;
        if (family)
            *family = f;
        return "";
    } catch (const UserError& e) {
        return e.what();
    }
}

} // namespace

TEST(Identification, BothFamiliesAreRecognisedAndTheInfoRequestFollows) {
    for (int family : {0, 1}) {
        SimulatedPanel panel(Panel(family));
        int found = -1;
        EXPECT_EQ(ConnectMessage(panel, true, &found), "");
        EXPECT_EQ(found, family);
        // For either family, Connect sends exactly two frames, the identification request followed
        // by the information request, each with its CRC bytes as sent.
        const std::vector<Frame> expected{{0x01, 0x11, 0xC0, 0x2C},
                                          {0x01, 0x46, 0x00, 0x01, 0x00, 0x0D, 0x18}};
        EXPECT_EQ(panel.Received(), expected);
    }
}

TEST(Identification, EachFailureRaisesItsMessage) {
    struct Case {
        const char* fault;
        PanelState state;
        FaultPlan plan;
        bool checkVersion;
        // The message field holds either the whole expected text or, when it starts with ')', only
        // the tail after "Устройство № 1  (" and the port name.
        std::string message; // after the port name, or the whole text
    };
    // A missing reply, an identification under eight bytes, and a missing or damaged information
    // reply all end in this same text.
    const std::string silent = ")  не отвечает на запросы";
    const std::vector<Case> cases{
        {"another device", Panel(7), {}, true, ")  не является КЕВ-07 или КЕВ-09"},
        {"no answer", Panel(0), FaultPlan{{{Fault::NoReply, RequestKind::ReportSlaveId}}}, true,
         silent},
        {"identification under 8 bytes", Panel(0),
         FaultPlan{{{Fault::CutShort, RequestKind::ReportSlaveId}}}, true, silent},
        {"no device information", Panel(1), FaultPlan{{{Fault::NoReply, RequestKind::DeviceInfo}}},
         false, silent},
        {"device information damaged", Panel(1),
         FaultPlan{{{Fault::BadCrc, RequestKind::DeviceInfo}}}, false, silent},
        {"firmware 1.6",
         Panel(0, 1, 6),
         {},
         true,
         "Конфликт версий ПО - требуется программатор v1.60"},
        {"firmware 2.0",
         Panel(0, 2, 0),
         {},
         true,
         "Конфликт версий ПО - требуется программатор v2.00"},
        {"unchecked firmware 2.0", Panel(0, 2, 0), {}, false, ""},
        {"unchecked firmware 1.6", Panel(1, 1, 6), {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SimulatedPanel panel(c.state, c.plan);
        const std::string message = ConnectMessage(panel, c.checkVersion);
        // An empty expectation means Connect must return without error.
        if (c.message.empty() || c.message[0] != ')')
            EXPECT_EQ(message, c.message);
        else
            EXPECT_EQ(message, "Устройство № 1  (" + panel.server.PortName() + c.message);
    }
}

// Both the empty name and a nonexistent one are quoted exactly as given, and the link stays closed
// after each failure.
TEST(Identification, APortThatCannotBeOpenedIsNamedAsGiven) {
    RecordingLink r;
    for (const char* name : {"", "ttyKEV-none"}) {
        const std::string port = name;
        try {
            Connect(r.link, {port}, "1", true);
            ADD_FAILURE() << "no error for " << port;
        } catch (const UserError& e) {
            EXPECT_EQ(std::string(e.what()), "Невозможно открыть порт " + port);
        }
        EXPECT_FALSE(r.link.IsOpen());
    }

    SimulatedPanel panel;
    // The port is first opened by another link with the same settings, and a held port then fails
    // with the same message as an absent one.
    RecordingLink holder; // another program holds the port
    ASSERT_GE(holder.link.Open(panel.server.Path(), 9600, TwoStopBits, Parity::None, 256), 0);
    try {
        Connect(r.link, {panel.server.PortName()}, "1", true);
        ADD_FAILURE() << "a held port opened";
    } catch (const UserError& e) {
        EXPECT_EQ(std::string(e.what()), "Невозможно открыть порт " + panel.server.PortName());
    }
}

// The address text "017" goes out as the number 17 in the first byte of the first frame, yet the
// error message quotes "018" as typed.
TEST(Identification, TheAddressTextIsQuotedAsTypedAndSentAsANumber) {
    PanelState state = Panel(0);
    state.address = 17;
    SimulatedPanel panel(state);
    RecordingLink r;
    EXPECT_EQ(Connect(r.link, {panel.server.Path()}, "017", true).family, 0)
        << "a full path opens too";
    EXPECT_EQ(panel.Received().front()[0], 17);

    try {
        Connect(r.link, {panel.server.PortName()}, "018", true);
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Устройство № 018  (" + panel.server.PortName() + ")  не отвечает на запросы");
    }
}

// Bare names and subpaths get /dev/ in front, a name already under /dev is kept, and an empty name
// gives /dev/ alone.
TEST(Identification, DevicePaths) {
    EXPECT_EQ(DevicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(DevicePath("pts/3"), "/dev/pts/3");
    EXPECT_EQ(DevicePath("/dev/ttyS1"), "/dev/ttyS1");
    EXPECT_EQ(DevicePath(""), "/dev/");
}

// A port the user may not open says how to get the right to it; others say no more.
TEST(Identification, APortWithoutTheRightSaysHowToGetIt) {
    // Only EACCES adds a second line telling how to get access, including the dialout group. EBUSY
    // gives just the base message.
    EXPECT_EQ(OpenFailureMessage("ttyUSB0", EBUSY), "Невозможно открыть порт ttyUSB0");
    const std::string denied = OpenFailureMessage("ttyUSB0", EACCES);
    EXPECT_EQ(denied.rfind("Невозможно открыть порт ttyUSB0\nНет доступа к порту: ", 0), 0u);
    EXPECT_NE(denied.find("dialout"), std::string::npos);
    // An opener that finds the port held reports it busy, not forbidden.
    SimulatedPanel panel;
    TModbus holder, second;
    ASSERT_GE(holder.Open(panel.server.Path(), 9600, TwoStopBits, Parity::None, 256), 0);
    // A second opener of a held port gets -1 and EBUSY, the error mapped above to the plain
    // message.
    EXPECT_EQ(second.Open(panel.server.Path(), 9600, TwoStopBits, Parity::None, 256), -1);
    EXPECT_EQ(second.OpenError(), EBUSY);
}
