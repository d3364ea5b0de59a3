// Every way a bus misbehaves, against every device command of kevcfg, through
// the simulated panel on a real pseudo-terminal: the exit code, the message and
// its cause, the file, and what the panel ended up holding.

#include "cli/Kevcfg.h"
#include "config/CheckWords.h"
#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"
#include "sim/SimOptions.h"
#include "support/KevcfgRun.h"
#include "support/SimulatedPanel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

using namespace kev;
using kev::sim::Fault;
using kev::sim::FaultPlan;
using kev::sim::FaultRule;
using kev::sim::PanelState;
using kev::sim::RequestKind;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A panel whose blocks differ from the file that a write sends.
PanelState Panel() {
    // The factory image with byte 22 changed to 42, so a read that gets its blocks from the panel
    // yields a file holding 42 there, while a write sends the new configuration, which does not
    // come from this panel.
    PanelState s;
    s.image = sim::FactoryImage();
    s.image[22] = 42;
    return s;
}

// Gives FaultRule's fields in its own order, which puts the exception code before the gap. The
// refusal cases pass code 4, and their expected cause prints it as 04. Cases that name no block
// leave it at -1.
FaultRule Rule(Fault fault, RequestKind kind, int block = -1, std::chrono::milliseconds gap = 0ms,
               std::uint8_t code = 0x01) {
    return {fault, kind, block, code, gap};
}

// One run of kevcfg against a freshly faulted panel and everything it must end in: exit code, the
// two stderr lines, and an optional check of the panel and the file.
struct Case {
    const char* name;
    std::vector<std::string> args; // FILE stands for the file of the case
    FaultPlan plan;
    int code;
    std::string message; // the first line on stderr; "" for success
    std::string cause;   // what the second line starts with
    // Left empty by most cases; the loop calls it only when it is set.
    std::function<void(SimulatedPanel&, const std::string& file)> check = {};
};

FaultPlan Plan(std::vector<FaultRule> rules) {
    FaultPlan plan;
    plan.rules = std::move(rules);
    return plan;
}

// A plan with no rules that only sets the block at which the adapter hangs up; the matching case
// expects a cause that names block 3.
FaultPlan HangUpAt(int block) {
    FaultPlan plan;
    plan.hangUpAtBlock = block;
    return plan;
}

} // namespace

TEST(KevcfgFaults, EveryFaultEndsInItsMessage) {
    // Read cases delete the file before the run, so if the file exists afterwards, the failed read
    // created it.
    const auto noFile = [](SimulatedPanel&, const std::string& file) {
        EXPECT_FALSE(fs::exists(file)) << "a failed read leaves no file";
    };
    // Byte 22 holding the 42 that Panel() put there shows the saved file came from the panel, not
    // from the new configuration the loop saved first.
    const auto savedPanel = [](SimulatedPanel&, const std::string& file) {
        EXPECT_EQ(file::ReadConfigFile(file, [] { return false; }).image[22], 42);
    };
    const auto notApplied = [](SimulatedPanel& p, const std::string&) {
        EXPECT_EQ(p.State().applyCount, 0) << "nothing applied after a refused write";
    };
    // The first stderr line that nearly every failing case expects; the refused service block case
    // expects its own message instead.
    const std::string io = "Ошибка I/O.";
    const std::vector<Case> cases{
        {"a refused block write",
         {"write", "FILE"},
         Plan({Rule(Fault::Refuse, RequestKind::WriteBlock, 3, 0ms, 4)}),
         1,
         io,
         "отказ панели, код исключения 04, блок 3",
         [](SimulatedPanel& p, const std::string&) {
             // The write asked for blocks 0 to 3 and nothing after the refusal at block 3.
             EXPECT_EQ(p.BlockRequests(2), (std::vector<int>{0, 1, 2, 3})) << "stops at once";
         }},
        {"a refused block write, then apply",
         {"write", "FILE", "--apply"},
         Plan({Rule(Fault::Refuse, RequestKind::WriteBlock, 3, 0ms, 4)}),
         1,
         io,
         "отказ панели, код исключения 04, блок 3",
         notApplied},
        {"a refused apply",
         {"apply"},
         Plan({Rule(Fault::Refuse, RequestKind::Apply, -1, 0ms, 4)}),
         1,
         io,
         "отказ панели, код исключения 04"},
        {"a refused apply after a write",
         {"write", "FILE", "--apply"},
         Plan({Rule(Fault::Refuse, RequestKind::Apply)}),
         1,
         io,
         "отказ панели"},
        {"a damaged apply",
         {"apply"},
         Plan({Rule(Fault::BadCrc, RequestKind::Apply)}),
         1,
         io,
         "неверная контрольная сумма ответа"},
        {"a refused service block",
         {"activate", "--board", "32_WIDE"},
         Plan({Rule(Fault::Refuse, RequestKind::WriteServiceBlock)}),
         1,
         "AA: Ошибка I/O - ОБМЕН.",
         "отказ панели"},
        {"an unanswered apply after the service block",
         {"activate", "--board", "32_WIDE"},
         Plan({Rule(Fault::NoReply, RequestKind::Apply)}),
         1,
         io,
         "нет ответа"},
        {"another slave's reply",
         {"read", "--output", "FILE"},
         Plan({Rule(Fault::OtherAddress, RequestKind::ReadBlock, 2)}),
         1,
         io,
         "ответ с адресом 2 вместо 1, блок 2",
         noFile},
        {"a reply cut short",
         {"read", "--output", "FILE"},
         Plan({Rule(Fault::CutShort, RequestKind::ReadBlock, 5)}),
         1,
         io,
         "ответ из 31 байт вместо 32, блок 5",
         noFile},
        {"no reply",
         {"read", "--output", "FILE"},
         Plan({Rule(Fault::NoReply, RequestKind::ReadBlock, 3)}),
         1,
         io,
         "нет ответа, блок 3",
         noFile},
        {"the adapter unplugged",
         {"read", "--output", "FILE"},
         HangUpAt(3),
         1,
         io,
         "адаптер отключён, блок 3",
         noFile},
        {"a damaged block",
         {"read", "--output", "FILE"},
         Plan({Rule(Fault::BadCrc, RequestKind::ReadBlock, 0)}),
         1,
         io,
         "неверная контрольная сумма ответа, блок 0",
         noFile},
        // What a real bus brings and a good reply survives.
        {"a stray byte before the identification",
         {"info"},
         Plan({Rule(Fault::StrayBytes, RequestKind::ReportSlaveId)}),
         0,
         "",
         ""},
        {"noise, a pause, then the reply",
         {"read", "--output", "FILE"},
         Plan({Rule(Fault::StrayBytes, RequestKind::ReadBlock, -1, 30ms)}),
         0,
         "",
         "",
         savedPanel},
        {"a reply in pieces",
         {"read", "--output", "FILE"},
         Plan({Rule(Fault::Split, RequestKind::ReadBlock, -1, 40ms)}),
         0,
         "",
         "",
         savedPanel},
        {"pieces slower than the wait",
         {"read", "--output", "FILE"},
         Plan({Rule(Fault::Split, RequestKind::ReadBlock, 1, 300ms)}),
         1,
         io,
         "ответ из ",
         noFile},
    };
    // Each case gets its own directory, file and panel, so no state carries from one case to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const std::string file = (temp.path / "panel.cfg").string();
        Workspace ws;
        // Every case starts with a saved new configuration so write cases have a FILE to send.
        // Read cases then delete it, so noFile can show that a failed read writes nothing.
        NewConfiguration(ws);
        file::SaveConfiguration(ws, file);
        if (c.args.front() == "read")
            fs::remove(file);

        // The fault plan belongs to this panel only, and it is built again for each case.
        SimulatedPanel panel(Panel(), c.plan);
        std::vector<std::string> args;
        // Replaces the FILE placeholder with this case's path. The port goes after the case's own
        // arguments.
        for (const std::string& a : c.args)
            args.push_back(a == "FILE" ? file : a);
        args.insert(args.end(), {"--port", panel.server.PortName()});
        // The 200 ms given here falls between the 30 and 40 ms pauses that the good cases survive
        // and the 300 ms pieces of the case that must fail.
        const KevcfgResult run = RunKevcfg(args, cli::DeviceRunOptions{200ms});
        const int code = run.code;

        EXPECT_EQ(code, c.code) << run.err;
        const std::string text = run.err;
        // A success may print progress lines, but none of them may contain the error word.
        if (c.message.empty()) {
            EXPECT_EQ(text.find("Ошибка"), std::string::npos) << text;
        } else {
            // After the progress lines: the message, then its cause.
            EXPECT_NE(("\n" + text).find("\n" + c.message + "\nПричина: " + c.cause),
                      std::string::npos)
                << text;
        }
        if (c.check)
            c.check(panel, file);
    }
}
