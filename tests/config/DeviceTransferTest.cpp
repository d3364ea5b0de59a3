// Reading, writing and applying against the simulated panel.

#include "config/DeviceTransfer.h"
#include "config/CheckWords.h"
#include "config/NewConfiguration.h"
#include "config/ServiceCommands.h"
#include "sim/SimOptions.h"
#include "support/PanelSession.h"

#include <gtest/gtest.h>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::PanelState;
using kev::sim::RequestKind;

namespace {

// A panel whose every byte differs from a new configuration's.
PanelState PatternedPanel(int family = 0) {
    // Each byte is i * 7 + 3 cut to a byte, so bytes next to each other differ: byte 0 is 3, byte
    // 1 is 10, byte 40 is 283 - 256 = 27.
    PanelState s;
    s.family = family;
    for (std::size_t i = 0; i < s.image.size(); ++i)
        s.image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return s;
}

ConfigImage Filled(std::uint8_t byte) {
    ConfigImage image;
    image.fill(byte);
    return image;
}

bool SameBlock(const ConfigImage& a, const ConfigImage& b, int block) {
    // Compares only the block's own bytes, from its offset for its length, so the check word
    // stored after a block is never part of the comparison.
    const ConfigBlock& k = BlockTable[block];
    return std::equal(a.begin() + k.offset, a.begin() + k.offset + k.length, b.begin() + k.offset);
}

} // namespace

// A read takes blocks 0..6 (and 10 in NAMUR mode) and keeps everything else.
TEST(DeviceRead, TakesTheTransferSetAndKeepsTheRest) {
    // Every pairing of NAMUR mode and family gets a fresh session, so the block request log and
    // the progress lines start empty each time.
    for (bool namur : {false, true})
        for (int family : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "namur " << namur << " family " << family);
            PanelSession s(PatternedPanel(family));
            // The image passed in is all 0xA5, so any byte the read did not take from the panel
            // can be told apart from the patterned panel bytes.
            const ConfigImage before = Filled(0xA5);
            std::vector<std::string> progress;
            // The callback gets a 1-based position, the number of blocks and the block number:
            // with NAMUR the eighth and last call is block 10, giving "8/8:10", and without it the
            // seventh is block 6, giving "7/7:6".
            const auto result = transfer::ReadConfiguration(
                s.connection, 1, namur, before, [&](int position, int count, int block) {
                    progress.push_back(std::to_string(position) + "/" + std::to_string(count) +
                                       ":" + std::to_string(block));
                });
            std::vector<int> expected{0, 1, 2, 3, 4, 5, 6};
            if (namur)
                expected.push_back(10);
            // BlockRequests(1) lists the blocks asked for with subcommand 1, which kindOf below
            // names read.
            EXPECT_EQ(s.panel.BlockRequests(1), expected);
            EXPECT_EQ(progress.front(), namur ? "1/8:0" : "1/7:0");
            EXPECT_EQ(progress.back(), namur ? "8/8:10" : "7/7:6");
            EXPECT_EQ(result.family, family);

            const ConfigImage panel = s.panel.State().image;
            // The expected result starts from the image passed in, and only the requested blocks
            // are copied in from the panel.
            ConfigImage expectedImage = before;
            for (int k : expected) {
                const ConfigBlock& b = BlockTable[k];
                std::copy_n(panel.begin() + b.offset, b.length, expectedImage.begin() + b.offset);
            }
            EXPECT_EQ(result.image, expectedImage)
                << "blocks 7..9, block 10 outside NAMUR mode and the check words keep their bytes";
        }
}

TEST(DeviceRead, AnUndefinedBoardStopsBeforeAnyBlock) {
    PanelState state = PatternedPanel();
    // With board 0xFF in the panel state the read throws UndefinedBoard, and no block request is
    // sent.
    state.board = 0xFF;
    PanelSession s(state);
    EXPECT_THROW(transfer::ReadConfiguration(s.connection, 1, false, {}), transfer::UndefinedBoard);
    EXPECT_TRUE(s.panel.BlockRequests(1).empty());
    // Called a second time to compare the text of what the call throws.
    EXPECT_EQ(MessageOf([&] { transfer::ReadConfiguration(s.connection, 1, false, {}); }),
              "Задайте тип платы устройства");
}

TEST(DeviceRead, AFailingBlockNamesItself) {
    // A NoReply fault on the read of block 3 stops the transfer there: blocks 0..3 are requested,
    // none after, and the last status line names block 3.
    PanelSession s(PatternedPanel(), FaultPlan{{{Fault::NoReply, RequestKind::ReadBlock, 3}}});
    EXPECT_EQ(MessageOf([&] { transfer::ReadConfiguration(s.connection, 1, false, {}); }),
              "Ошибка I/O");
    EXPECT_EQ(s.recording.status.back(), "Block: 3");
    EXPECT_EQ(s.panel.BlockRequests(1), (std::vector<int>{0, 1, 2, 3}));
}

TEST(DeviceWrite, SendsTheTransferSetAndNothingElse) {
    for (bool namur : {false, true}) {
        PanelSession s(PatternedPanel());
        // The panel's bytes before the write are kept, so the blocks that are not sent can be
        // shown to be unchanged.
        const ConfigImage panelBefore = s.panel.State().image;
        ConfigImage image = Filled(0x11);
        // The check words are put into the image before it is written.
        PutCheckWords(image);
        transfer::WriteConfiguration(s.connection, 1, namur, image);
        std::vector<int> expected{0, 1, 2, 3, 4, 5, 6};
        if (namur)
            expected.push_back(10);
        EXPECT_EQ(s.panel.BlockRequests(2), expected);
        const ConfigImage panel = s.panel.State().image;
        // A block that was sent must match the written image; every other block must still hold
        // the panel's old bytes.
        for (int k = 0; k < BlockCount; ++k) {
            const bool sent = std::find(expected.begin(), expected.end(), k) != expected.end();
            EXPECT_TRUE(SameBlock(panel, sent ? image : panelBefore, k)) << "block " << k;
        }
        // 0x0E is the request kindOf calls poll; here the panel is ready at the first poll, so
        // there is one poll after each block.
        EXPECT_EQ(s.panel.Count(0x0E), static_cast<int>(expected.size()))
            << "one ready poll a block";
    }
}

// A busy panel gets 25 polls a block: ready at the 25th goes on, never fails.
// The write read back: a panel that holds what was sent passes; one that
// quietly ignores a block fails, and the cause names that block's fields.
TEST(DeviceWrite, AVerifyReadsBackAndNamesWhatThePanelDidNotTake) {
    Workspace ws;
    NewConfiguration(ws);
    PanelSession good(PatternedPanel());
    std::vector<int> verified;
    // The last argument gets one call per block read back after the write, giving blocks 0..6
    // outside NAMUR mode.
    transfer::WriteConfiguration(good.connection, 1, false, ws.image, {}, {},
                                 [&](int, int, int block) { verified.push_back(block); });
    EXPECT_EQ(verified, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(good.panel.BlockRequests(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}))
        << "every block read back";

    FaultPlan ignoring;
    // With ignoredWriteBlock at 4 the panel keeps its old bytes for block 4, so the bytes read
    // back differ from what was written.
    ignoring.ignoredWriteBlock = 4; // the windows' signalling kinds
    PanelSession deaf(PatternedPanel(), ignoring);
    try {
        transfer::WriteConfiguration(deaf.connection, 1, false, ws.image, {}, {},
                                     transfer::Progress{});
        FAIL() << "the write passed";
    } catch (const transfer::NotHeld& e) {
        EXPECT_STREQ(e.what(), "Панель хранит не то, что записано");
        ASSERT_FALSE(e.Differences().empty());
        for (const Difference& d : e.Differences())
            EXPECT_EQ(d.page, "Сигнализация") << DifferenceText(d);
        EXPECT_EQ(e.Detail().substr(0, e.Detail().find('\n')),
                  DifferenceText(e.Differences().front()));
    }
}

TEST(DeviceWrite, WaitsUpToTwentyFivePollsABlock) {
    FaultPlan plan;
    // With busyPolls at 24 the panel reports ready only at the 25th poll, so the 7 blocks take 7 *
    // 25 = 175 polls.
    plan.busyPolls = 24;
    PanelSession patient(PatternedPanel(), plan);
    EXPECT_NO_THROW(transfer::WriteConfiguration(patient.connection, 1, false, {}));
    EXPECT_EQ(patient.panel.Count(0x0E), 7 * 25);

    // With busyPolls at -1 the panel never reports ready here: the write gives up after 25 polls
    // on block 0 and sends no second block.
    plan.busyPolls = -1;
    PanelSession busy(PatternedPanel(), plan);
    EXPECT_EQ(MessageOf([&] { transfer::WriteConfiguration(busy.connection, 1, false, {}); }),
              "Ошибка I/O");
    EXPECT_EQ(busy.panel.Count(0x0E), 25);
    EXPECT_EQ(busy.panel.BlockRequests(2), (std::vector<int>{0}));
}

TEST(DeviceWrite, AFailingBlockIsNamedInTheStatus) {
    // A BadCrc fault on the write of block 4 leaves "4" as the last status line and records one
    // beep.
    PanelSession s(PatternedPanel(), FaultPlan{{{Fault::BadCrc, RequestKind::WriteBlock, 4}}});
    EXPECT_EQ(MessageOf([&] { transfer::WriteConfiguration(s.connection, 1, false, {}); }),
              "Ошибка I/O");
    EXPECT_EQ(s.recording.status.back(), "4");
    EXPECT_EQ(s.recording.beeps, 1);
}

// A panel that falls silent after taking a block: every poll waits out the receive wait.
TEST(DeviceWrite, APanelThatFallsSilentFailsAfterItsPolls) {
    // A receive wait of 20 ms keeps the 25 silent polls short; the status then ends with the
    // receive failure message.
    PanelSession s(PatternedPanel(), FaultPlan{{{Fault::NoReply, RequestKind::PollReady}}},
                   std::chrono::milliseconds(20));
    EXPECT_EQ(MessageOf([&] { transfer::WriteConfiguration(s.connection, 1, false, {}); }),
              "Ошибка I/O");
    EXPECT_EQ(s.panel.Count(0x0E), 25);
    EXPECT_EQ(s.recording.status.back(), "Сбой приема");
}

TEST(DeviceApply, ReportsWhatThePanelAnswers) {
    struct Case {
        int answer;
        FaultPlan plan;
        std::string message;
    };
    // Answers 0 and 2 give no message and answer 1 gives one; with NoReply on the apply request
    // the call fails even though the answer is 0. Each case sends exactly one request counted as
    // 0x46 with subcommand 3.
    const std::vector<Case> cases{
        {0, {}, ""},
        {2, {}, ""},
        {1, {}, "Программирование не запускалось"},
        // No answer at all is no success.
        {0, FaultPlan{{{Fault::NoReply, RequestKind::Apply}}}, "Ошибка I/O"},
    };
    for (const Case& c : cases) {
        PanelState state;
        state.applyAnswer = static_cast<std::uint8_t>(c.answer);
        PanelSession s(state, c.plan);
        EXPECT_EQ(MessageOf([&] { transfer::ApplyConfiguration(s.connection, 1); }), c.message)
            << c.answer;
        EXPECT_EQ(s.panel.Count(0x46, 3), 1);
    }
}

// The version check comes first for all three commands.
TEST(DeviceTransfer, AnOldFirmwareIsRefusedBeforeAnyBlock) {
    PanelState state;
    // With firmwareMinor at 6 all three commands stop with the same version conflict message, and
    // no read, write or apply request reaches the panel.
    state.firmwareMinor = 6;
    PanelSession s(state);
    const std::string conflict = "Конфликт версий ПО - требуется программатор v1.60";
    EXPECT_EQ(MessageOf([&] { transfer::ReadConfiguration(s.connection, 1, false, {}); }),
              conflict);
    EXPECT_EQ(MessageOf([&] { transfer::WriteConfiguration(s.connection, 1, false, {}); }),
              conflict);
    EXPECT_EQ(MessageOf([&] { transfer::ApplyConfiguration(s.connection, 1); }), conflict);
    EXPECT_TRUE(s.panel.BlockRequests(1).empty());
    EXPECT_TRUE(s.panel.BlockRequests(2).empty());
    EXPECT_EQ(s.panel.Count(0x46, 3), 0);
}

// Every pause the panel needs between two requests is kept: a lower bound only,
// from the times the simulated panel received each request whole.
TEST(DevicePauses, EveryPauseThePanelNeedsIsKept) {
    using Kind = std::string;
    // Frames are sorted by byte 1 (0x11 for id, 0x0E for poll) and otherwise by the subcommand in
    // byte 4: 0..3 map to the names in the list, anything higher counts as service.
    const auto kindOf = [](const sim::Frame& f) -> Kind {
        if (f[1] == 0x11)
            return "id";
        if (f[1] == 0x0E)
            return "poll";
        const char* const subs[] = {"info", "read", "write", "apply"};
        return f[4] < 4 ? subs[f[4]] : "service";
    };
    // A rule is the least gap in milliseconds between two requests of the named kinds that follow
    // one another directly.
    struct Rule {
        Kind before, after;
        int ms;
    };
    struct Case {
        const char* command;
        std::function<void(PanelSession&)> run;
        std::vector<Rule> rules;
    };
    const std::vector<Case> cases{
        {"read",
         [](PanelSession& s) { transfer::ReadConfiguration(s.connection, 1, false, {}); },
         {{"id", "info", 20}, {"info", "read", 100}, {"read", "read", 100}}},
        {"write",
         [](PanelSession& s) { transfer::WriteConfiguration(s.connection, 1, false, {}); },
         {{"info", "write", 100},
          {"write", "poll", 25},
          {"poll", "poll", 25},
          {"poll", "write", 100}}},
        {"apply",
         [](PanelSession& s) { transfer::ApplyConfiguration(s.connection, 1); },
         {{"info", "apply", 20}}},
        {"Инфо",
         [](PanelSession& s) { service::ReadDeviceInformation(s.connection, 1); },
         {{"info", "info", 200}}},
        {"Активировать",
         [](PanelSession& s) { service::ActivateBoard(s.connection, 1, 0x01); },
         {{"service", "poll", 75}, {"poll", "poll", 75}, {"poll", "apply", 75}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        FaultPlan busy;
        busy.busyPolls = 2; // so that polls follow polls
        PanelSession s(PatternedPanel(), busy);
        {
            // The guard's scope ends with the command, before the stamps are read.
            DisconnectGuard closing(s.connection);
            c.run(s);
        }
        const auto stamps = s.panel.Stamps();
        for (const Rule& rule : c.rules) {
            int pairs = 0;
            // Each pair of requests that follow one another is checked; for example, a poll at 0
            // ms and the next poll at 30 ms meets the 25 ms poll-to-poll rule.
            for (std::size_t i = 1; i < stamps.size(); ++i) {
                if (kindOf(stamps[i - 1].frame) != rule.before ||
                    kindOf(stamps[i].frame) != rule.after)
                    continue;
                ++pairs;
                const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(
                    stamps[i].at - stamps[i - 1].at);
                EXPECT_GE(gap.count(), rule.ms) << rule.before << " -> " << rule.after;
            }
            // Pairs are counted so that a rule whose two kinds never meet fails, rather than
            // passing with nothing checked.
            EXPECT_GT(pairs, 0) << rule.before << " -> " << rule.after << " never happened";
        }
    }
}
