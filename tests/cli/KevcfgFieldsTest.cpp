// kevcfg get and set, and the keyed JSON of show: a fleet is a loop of sets.

#include "cli/Kevcfg.h"
#include "config/ConfigFields.h"
#include "support/KevcfgRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kev;

namespace {

// Each test starts from a file that kevcfg new wrote. Get strips the single trailing newline of
// get's output and returns "" when there is no output.
struct KevcfgFieldsTest : ::testing::Test {
    KevcfgFieldsTest() { EXPECT_EQ(RunKevcfg({"new", "--output", file}).code, 0); }
    std::string Get(const std::string& key) {
        const KevcfgResult r = RunKevcfg({"get", file, key});
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out.empty() ? "" : r.out.substr(0, r.out.size() - 1);
    }
    std::string Shown() { return RunKevcfg({"show", file}).out; }

    TempDir temp;
    // Depends on temp being declared above it: members are initialised in declaration order, so
    // temp.path exists before file is built from it.
    const std::string file = (temp.path / "site.cfg").string();
};

} // namespace

TEST_F(KevcfgFieldsTest, SetChangesTheFieldsAndGetReadsThemBack) {
    const std::vector<std::pair<std::string, std::string>> changes{
        {"slave.address", "17"},          {"slave.baud", "19200"},
        {"slave.parity", "even"},         {"device.fix_config", "false"},
        {"device.line_timeout", "30"},    {"inputs[12].namur", "true"},
        {"inputs[40].contact", "Н.З."},   {"outputs[3].type", "0"},
        {"outputs[8].unset_input", "12"}, {"inputs[3].assignment", "none"},
        {"inputs[3].relays", "1,8"},      {"windows[5].kind", "Аварийная"},
        {"device.variant", "КЕВ-07-02"}};
    // All changes go in one set call, in the words a user would type.
    std::vector<std::string> args{"set", file};
    for (const auto& [key, value] : changes)
        args.push_back(key + "=" + value);
    const KevcfgResult r = RunKevcfg(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // Get prints choices as their stored numbers: even parity as 32, the contact as 1, the window
    // kind as 3 and the variant as 2. The last four keys were never set; among them window_count,
    // which set refuses as read-only, reads 16 after the variant change.
    const std::vector<std::pair<std::string, std::string>> read{
        {"slave.address", "17"},
        {"slave.baud", "19200"},
        {"slave.parity", "32"},
        {"device.fix_config", "false"},
        {"device.line_timeout", "30"},
        {"inputs[12].namur", "true"},
        {"inputs[40].contact", "1"},
        {"outputs[3].type", "0"},
        {"outputs[8].unset_input", "12"},
        {"inputs[3].assignment", "none"},
        {"inputs[3].relays", "1,8"},
        {"windows[5].kind", "3"},
        {"device.variant", "2"},
        {"device.window_count", "16"},
        {"inputs[4].assignment", "window:4"},
        {"outputs[4].receipt_input", "none"},
        {"external.requests.count", "0"}};
    for (const auto& [key, value] : read)
        EXPECT_EQ(Get(key), value) << key;
    // The text of show must carry the same address that get reported.
    EXPECT_NE(Shown().find("Сетевой адрес: 17\n"), std::string::npos) << "the pages' words agree";
}

// What get prints, set takes back unchanged: every field, also those no page
// changes and the sources of an output whose type greys them.
TEST_F(KevcfgFieldsTest, EveryFieldRoundTrips) {
    ASSERT_EQ(RunKevcfg({"set", file, "outputs[3].type=1"}).code, 0);
    // Taken after the output type change, so the final comparison includes the greyed sources of
    // output 3.
    const std::string before = Shown();
    // Every key is written back with exactly what get printed; any form that get prints but set
    // will not take fails the set here.
    for (const fields::Field& f : fields::AllFields()) {
        const KevcfgResult r = RunKevcfg({"set", file, f.key + "=" + Get(f.key)});
        EXPECT_EQ(r.code, 0) << f.key << ": " << r.err;
    }
    EXPECT_EQ(RunKevcfg({"set", file, "external.requests.count=0"}).code, 0);
    // After every field has been rewritten, show must produce exactly the text it produced before.
    EXPECT_EQ(Shown(), before);
}

// A choice or a number also as the page shows it.
TEST_F(KevcfgFieldsTest, ValuesAsThePagesShowThem) {
    // One set call with values given as the pages word them: with units (бод, с), as words, and
    // "нет" for zero.
    ASSERT_EQ(RunKevcfg({"set", file, "slave.stop_bits=Один", "slave.baud=57600 бод",
                         "device.line_timeout=5 с", "device.receipt_timeout=нет",
                         "slave.parity=Четный", "windows[2].kind=Аварийная"})
                  .code,
              0);
    // Each value comes back as its bare number.
    EXPECT_EQ(Get("slave.stop_bits"), "1");
    EXPECT_EQ(Get("slave.baud"), "57600");
    EXPECT_EQ(Get("device.line_timeout"), "5");
    EXPECT_EQ(Get("device.receipt_timeout"), "0");
    EXPECT_EQ(Get("slave.parity"), "32");
    EXPECT_EQ(Get("windows[2].kind"), "3");
}

// Guards against a configuration sent to "-" and lost on a full disc passing for done.
TEST_F(KevcfgFieldsTest, AFailedWriteToStandardOutputFails) {
    // With no put area, every character written goes to overflow, which always reports eof, so
    // every write to out fails, as it would on a full disc.
    struct Full : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } full;
    std::ostream out(&full);
    std::ostringstream err;
    // Calls cli::Run directly because RunKevcfg offers no way to pass in the failing stream. The
    // run must exit 1 with exactly this one line.
    EXPECT_EQ(cli::Run({"new", "--output", "-"}, out, err), 1);
    EXPECT_EQ(err.str(), "Не удается записать в стандартный вывод.\n");
}

// Guards against a refused change leaving part of a set behind.
TEST_F(KevcfgFieldsTest, ARefusalChangesNothing) {
    // The file as the fixture wrote it; every case compares against these bytes.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto unchanged = [&] {
        std::ifstream now(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(now), {}) == bytes;
    };
    struct Case {
        std::vector<std::string> changes;
        int code;
        std::string message;
    };
    // Most cases put a valid change before the bad one, so any partial apply would show up in the
    // bytes. Unknown keys and a missing "=" exit 2; values that are refused, and read-only fields,
    // exit 1.
    const std::vector<Case> cases{
        {{"slave.address=5", "slave.adress=6"}, 2, "kevcfg set: неизвестный ключ «slave.adress»"},
        {{"slave.address=5", "slave.address=256"},
         1,
         "slave.address: значение «256» не подходит: нужно число от 1 до 255."},
        {{"slave.baud=9601"},
         1,
         "slave.baud: значение «9601» не подходит: одна из скоростей списка."},
        {{"device.receipt_timeout=7"},
         1,
         "device.receipt_timeout: значение «7» не подходит: 0 (нет) или 5..60 с из списка."},
        {{"outputs[1].type=1", "outputs[1].receipt_panel=false"},
         1,
         "outputs[1].receipt_panel: значение «false» не подходит: у выхода типа «Управление» нет "
         "квитирования."},
        {{"outputs[2].receipt_input=65"},
         1,
         "outputs[2].receipt_input: значение «65» не подходит: нужно число от 1 до 64."},
        {{"inputs[4].assignment=window:33"},
         1,
         "inputs[4].assignment: значение «window:33» не подходит: Окно вне диапазона 1 - 32."},
        {{"device.window_count=16"}, 1, "device.window_count: поле только для чтения."},
        {{"slave.address"}, 2, "kevcfg set: «slave.address»: нужно KEY=VALUE"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"set", file};
        args.insert(args.end(), c.changes.begin(), c.changes.end());
        const KevcfgResult r = RunKevcfg(args);
        // Only the first stderr line is compared. The last change is the offending one, so it
        // labels any failure.
        EXPECT_EQ(r.code, c.code) << c.changes.back();
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        EXPECT_TRUE(unchanged()) << c.changes.back();
    }
}

// As the window imports a file of version 1.60 and never writes over it.
TEST_F(KevcfgFieldsTest, AnOldFileIsWrittenOnlyElsewhere) {
    {
        // Opened for both reading and writing, so the file is not truncated. The put overwrites
        // only the first byte and leaves the rest of the file as it was.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.put(char(160));
    }
    // Setting in place is refused, and the error points to --output.
    const KevcfgResult refused = RunKevcfg({"set", file, "slave.address=9"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("--output"), std::string::npos) << refused.err;
    const std::string copy = (temp.path / "new.cfg").string();
    // Writing the same change to another path works, and the new file holds the new address.
    ASSERT_EQ(RunKevcfg({"set", file, "slave.address=9", "--output", copy}).code, 0);
    EXPECT_EQ(RunKevcfg({"get", copy, "slave.address"}).out, "9\n");
}

TEST_F(KevcfgFieldsTest, ShowJsonIsKeyedAndTyped) {
    const std::string json = RunKevcfg({"show", file, "--json"}).out;
    // rfind at position 0 is a starts-with check. The field lines that follow are only required to
    // appear somewhere in the output.
    EXPECT_EQ(json.rfind("{\n  \"schema\": 1,\n  \"fields\": {\n", 0), 0u);
    // Choices carry both a value and a text. A receipt input with no source gives null with a dash
    // as its text.
    for (
        const char* line :
        {R"("slave.address": {"page": "ModBus", "caption": "Сетевой адрес", "value": 1})",
         R"("slave.baud": {"page": "ModBus", "caption": "Скорость", "value": 9600, "text": "9600 бод"})",
         R"("device.fix_config": {"page": "Конфигурация", "caption": "Зафиксировать конфигурацию", "value": true})",
         R"("outputs[3].type": {"page": "Выходы", "caption": "Выход 3: тип", "value": 2, "text": "Звуковая сигнализация"})",
         R"("outputs[3].receipt_input": {"page": "Выходы", "caption": "Выход 3: квитирование, внешн.", "value": null, "text": "—"})",
         R"("inputs[12].namur": {"page": "Входы", "caption": "Вход 12: NAMUR", "value": false})",
         R"("external.requests.count": {"page": "Внешняя сеть", "caption": "Запросы", "value": 0})"})
        EXPECT_NE(json.find(line), std::string::npos) << line;
}
