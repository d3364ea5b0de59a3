// "Инфо", "Активировать" and the NAMUR block commands against the simulated panel.

#include "config/ServiceCommands.h"
#include "config/BoardVariants.h"
#include "support/PanelSession.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::Frame;
using kev::sim::PanelState;
using kev::sim::RequestKind;

TEST(DeviceInfo, ThreeLinesAboutThePanel) {
    PanelState state;
    state.board = 0xAA;
    PanelSession s(state);
    const service::DeviceInfo info = service::ReadDeviceInformation(s.connection, 1);
    EXPECT_EQ(service::InfoText(info), " —  Тип прибора:           КЕВ-07     \n"
                                       " —  Firmware version:     1.7\n"
                                       " —  Hardware revision:    0xAA");
    EXPECT_EQ(service::InfoCaption(1, "pts/4"), "Информация об устройстве №1  (pts/4) ");
    // ReadDeviceInformation connects first, so the panel sees two information requests (0x46 with
    // sub-code 0): one from Connect and one from the read itself.
    EXPECT_EQ(s.panel.Count(0x46, 0), 2) << "Connect's request and its own";

    // The second panel differs in family, board and firmware. Board 0xFF is shown as "Undefined"
    // rather than as hex, and firmware 2.0 is printed even though a version check elsewhere would
    // refuse it.
    state.family = 1;
    state.board = 0xFF;
    state.firmwareMajor = 2; // shown, not refused
    state.firmwareMinor = 0;
    PanelSession other(state);
    EXPECT_EQ(service::InfoText(service::ReadDeviceInformation(other.connection, 1)),
              " —  Тип прибора:           КЕВ-09     \n"
              " —  Firmware version:     2.0\n"
              " —  Hardware revision:    Undefined");
    // The revision is always printed with two hex digits, so 0x0B keeps its leading zero.
    EXPECT_TRUE(service::InfoText({0, 1, 7, 0x0B}).ends_with("revision:    0x0B")) << "two digits";
}

// The helper thread waits until Connect's information request has been counted, and only then
// makes the panel ignore further DeviceInfo requests. Connect therefore succeeds, and only
// ReadDeviceInformation's own request goes unanswered. The thread is joined after the call so the
// plan change has finished before the message is checked.
TEST(DeviceInfo, ASecondInformationRequestLeftUnansweredIsAnIoError) {
    // The panel answers Connect's information request, then falls silent.
    PanelSession s;
    std::thread silence([&] {
        while (s.panel.Count(0x46, 0) < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s.panel.SetPlan(FaultPlan{{{Fault::NoReply, RequestKind::DeviceInfo}}});
    });
    const std::string message = MessageOf([&] { service::ReadDeviceInformation(s.connection, 1); });
    silence.join();
    EXPECT_EQ(message, "Ошибка I/O");
}

// ActivateBoard sends five frames. The first two are Connect's. The third is the variant's service
// block, compared without its two trailing CRC bytes. The fourth is a ready poll (0x0E), and the
// fifth is the apply request (0x46, sub-code 3).
TEST(Activate, SendsTheVariantsServiceBlockThenApplies) {
    PanelSession s;
    service::ActivateBoard(s.connection, 1, *board::CodeOfVariant("48_WIDE"));
    const auto frames = s.panel.Received();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(Frame(frames[2].begin(), frames[2].end() - 2),
              (Frame{0x01, 0x46, 0x00, 0x0A, 0x66, 0x00, 0x02, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                     0x08}));
    EXPECT_EQ(frames[3][1], 0x0E);
    EXPECT_EQ(Frame(frames[4].begin(), frames[4].end() - 2), (Frame{0x01, 0x46, 0x00, 0x01, 0x03}));
    const auto state = s.panel.State();
    // The first data byte of the written block, 0x02, lands in the panel's service block.
    EXPECT_EQ(state.serviceBlock[0], 0x02);
    EXPECT_EQ(state.applyCount, 1);
}

// With busyPolls = -1 the panel never becomes ready. ActivateBoard gives up after exactly 25 polls
// and never sends the apply request.
TEST(Activate, FailuresHaveTheirOwnMessages) {
    FaultPlan busy;
    busy.busyPolls = -1;
    PanelSession never(PanelState{}, busy);
    EXPECT_EQ(MessageOf([&] { service::ActivateBoard(never.connection, 1, 0x01); }),
              "BB: Ошибка I/O - ТАЙМАУТ");
    EXPECT_EQ(never.panel.Count(0x0E), 25);
    EXPECT_EQ(never.panel.Count(0x46, 3), 0);

    // With 24 busy polls the panel is ready at poll 25, the last one allowed, so activation still
    // succeeds.
    busy.busyPolls = 24;
    PanelSession late(PanelState{}, busy);
    EXPECT_EQ(MessageOf([&] { service::ActivateBoard(late.connection, 1, 0x01); }), "");
    EXPECT_EQ(late.panel.Count(0x46, 3), 1) << "ready at the 25th poll: on to the apply";

    // A bad CRC on the service-block write is reported as an exchange error, distinct from the
    // timeout above.
    PanelSession refused(PanelState{},
                         FaultPlan{{{Fault::BadCrc, RequestKind::WriteServiceBlock}}});
    EXPECT_EQ(MessageOf([&] { service::ActivateBoard(refused.connection, 1, 0x01); }),
              "AA: Ошибка I/O - ОБМЕН");
}

// Block ten sits at image offsets 482 to 485, low byte first. Bytes 0F 00 00 00 therefore read
// back as 0x0000000F.
TEST(NamurBlock, ReadsAndWritesBlockTenAsOneNumber) {
    PanelSession s;
    s.panel.server.WithPanel([](sim::Panel& p) {
        std::copy_n(Frame{0x0F, 0x00, 0x00, 0x00}.begin(), 4, p.State().image.begin() + 482);
    });
    const std::string text = service::NamurText(service::ReadNamurMarks(s.connection, 1));
    EXPECT_EQ(text, "0x0000000F");
    s.connection.Disconnect();

    // Writing the text that was just read stores the same four bytes again.
    service::WriteNamurMarks(s.connection, 1, text);
    auto image = s.panel.State().image;
    EXPECT_EQ(Frame(image.begin() + 482, image.begin() + 486), (Frame{0x0F, 0x00, 0x00, 0x00}));
    s.connection.Disconnect();

    // A decimal text is accepted too. 4294967295 becomes FF FF FF FF, the typed text shows up in
    // the status lines, and each of the two writes applies once, giving applyCount 2.
    service::WriteNamurMarks(s.connection, 1, "4294967295");
    image = s.panel.State().image;
    EXPECT_EQ(Frame(image.begin() + 482, image.begin() + 486), (Frame{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_NE(std::find(s.recording.status.begin(), s.recording.status.end(), "4294967295"),
              s.recording.status.end());
    EXPECT_EQ(s.panel.State().applyCount, 2);
    EXPECT_EQ(service::NamurText(0xA1B2C3D4), "0xA1B2C3D4");
}

// A text that fails to parse is refused before the link is opened, so the panel receives no frame
// at all.
TEST(NamurBlock, ANumberThatDoesNotConvertSendsNothing) {
    PanelSession s;
    EXPECT_EQ(MessageOf([&] { service::WriteNamurMarks(s.connection, 1, "12a"); }),
              "«12a» не является целым числом");
    EXPECT_TRUE(s.panel.Received().empty());
    EXPECT_FALSE(s.recording.link.IsOpen());

    PanelSession failing(PanelState{}, FaultPlan{{{Fault::NoReply, RequestKind::ReadBlock}}});
    EXPECT_EQ(MessageOf([&] { service::ReadNamurMarks(failing.connection, 1); }),
              "AA: Ошибка I/O - ОБМЕН");
}

// ParseInteger skips leading spaces, accepts a sign and the prefixes 0x, 0X, x or $ for hex, and
// covers the full int64 range. Hex wraps into the signed range, so $FFFFFFFFFFFFFFFF gives -1.
// Decimal beyond INT64_MAX, hex longer than 64 bits, trailing spaces, a bare prefix and non-ASCII
// digits are all rejected.
TEST(NamurBlock, IntegerTextsConvertLikeTheEditFieldExpects) {
    const std::vector<std::pair<std::string, std::int64_t>> good{
        {"15", 15},
        {"  15", 15},
        {"+15", 15},
        {"-1", -1},
        {"0x0000000F", 15},
        {"0XfF", 255},
        {"x10", 16},
        {"$10", 16},
        {"-$10", -16},
        {"4294967295", 4294967295LL},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"$FFFFFFFFFFFFFFFF", -1}};
    for (const auto& [text, value] : good)
        EXPECT_EQ(service::ParseInteger(text), value) << text;
    for (const std::string bad : {"", " ", "-", "0x", "$", "1 ", "1.5", "0x1G", "١",
                                  "9223372036854775808", "$1FFFFFFFFFFFFFFFF"})
        EXPECT_THROW(service::ParseInteger(bad), UserError) << bad;
}
