/*
 * Runs the kevcfg command line through RunKevcfg and checks its exit code, standard output and
 * error text for the new, check, show and ports commands, and for the conventions all commands
 * share. Each test gets a fresh temporary folder from the fixture. Tests make files with `new`,
 * damage them in place with Patch and read them back with Read, so they rely on the 520-byte
 * layout: a 32-byte header, then the image. The expectations use exit code 0 for success, 1 for a
 * refused file and 2 for a usage error.
 */
#include "cli/Kevcfg.h"
#include "config/CheckWords.h"
#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"
#include "link/PortAnnouncements.h"
#include "ports/PortList.h"
#include "support/KevcfgRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Result = KevcfgResult;

// Lets each test read as a command line; it runs without the run options that
// TheUsualConventionsHold passes to feed standard input.
Result Kevcfg(const std::vector<std::string>& args) {
    return RunKevcfg(args);
}

// dir is initialized from temp because temp is declared first and members are built in declaration
// order; swapping the two would read an unbuilt TempDir.
struct KevcfgTest : ::testing::Test {
    TempDir temp;
    const fs::path dir = temp.path;
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Returns the whole file as raw bytes; a missing file yields an empty vector because the
    // stream then gives no characters.
    std::vector<char> Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Opening with both in and out keeps the file's length and content instead of truncating it,
    // so exactly one byte changes. Example: Patch(name, 32 + 1, 0x33) changes image byte 1, since
    // the image starts at file offset 32.
    void Patch(const std::string& name, std::size_t at, char byte) const {
        std::fstream f(Path(name), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at));
        f.put(byte);
    }
};

} // namespace

TEST_F(KevcfgTest, NewWritesTheStartUpConfigurationAsTheWindowSavesIt) {
    const Result r = Kevcfg({"new", "--output", Path("n.cfg")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const auto bytes = Read("n.cfg");
    // 520 bytes is the 32-byte header plus the image that starts at offset 32.
    ASSERT_EQ(bytes.size(), 520u);
    kev::Workspace ws;
    kev::NewConfiguration(ws);
    kev::PutCheckWords(ws.image);
    // The image on disk must carry check words, so the expected image gets PutCheckWords before
    // the comparison.
    EXPECT_TRUE(std::equal(ws.image.begin(), ws.image.end(), bytes.begin() + 32,
                           [](std::uint8_t a, char b) { return a == std::uint8_t(b); }));
    // 0xAA is 170, the version that --version prints as 1.70, stored low byte first; byte 12 is
    // the family, 0 for a new configuration.
    EXPECT_EQ(std::vector<char>(bytes.begin(), bytes.begin() + 4),
              (std::vector<char>{char(0xAA), 0, 0, 0}));
    EXPECT_EQ(bytes[12], 0);
}

TEST_F(KevcfgTest, CheckIsSilentForGoodFilesAndSaysSoForImports) {
    Kevcfg({"new", "--output", Path("good.cfg")});
    Result r = Kevcfg({"check", Path("good.cfg")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out + r.err, "");

    Kevcfg({"new", "--output", Path("old.cfg")});
    // Setting version byte 0 to 160 makes the file an older one that check accepts as an import;
    // it still exits 0 but prints one line naming 1.60.
    Patch("old.cfg", 0, char(160));
    r = Kevcfg({"check", Path("old.cfg")});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("1.60"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

TEST_F(KevcfgTest, CheckFailsWithTheWindowsMessage) {
    Kevcfg({"new", "--output", Path("bad.cfg")});
    // Changing an image byte without recomputing the check words must be reported as a damaged
    // file on standard error with exit 1.
    Patch("bad.cfg", 32 + 1, 0x33);
    Result r = Kevcfg({"check", Path("bad.cfg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Файл конфигурации поврежден.\n");
    EXPECT_EQ(r.out, "");

    Kevcfg({"new", "--output", Path("v150.cfg")});
    Patch("v150.cfg", 0, char(150));
    r = Kevcfg({"check", Path("v150.cfg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Несоответствие версии файла и программатора, файл v1.50.\n");
}

TEST_F(KevcfgTest, ShowListsEveryPageInTextAndJson) {
    kev::Workspace ws;
    kev::NewConfiguration(ws);
    ws.image[2] = 16; // КЕВ-07-02 needs 1, 1, 16
    ws.image[0] = 1;
    // Byte 31 = 0x05 sets bits 0 and 2, and the expected text shows inputs 1 and 3 as Н.З. and
    // input 2 as Н.Р.
    ws.image[5] = 30;
    ws.image[31] = 0x05;
    ws.image[107] = 3;
    kev::file::SaveConfiguration(ws, Path("s.cfg"));

    const Result text = Kevcfg({"show", Path("s.cfg")});
    EXPECT_EQ(text.code, 0) << text.err;
    for (const char* line :
         {"[Конфигурация]\n", "Вариант: КЕВ-07-02\n", "Контроль линии связи: 30 с\n", "[ModBus]\n",
          "Скорость: 9600 бод\n", "Вход 1: Н.З.\n", "Вход 2: Н.Р.\n", "Вход 3: Н.З.\n",
          "[Выходы]\n", "[Структура]\n", "Окно 1: Аварийная\n", "Окно 2: Индикация\n",
          "[Внешняя сеть]\n", "Запросы: 0\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line;

    const Result json = Kevcfg({"show", Path("s.cfg"), "--json"});
    EXPECT_EQ(json.code, 0);
    // JSON output is one object keyed by field id, each entry giving the page, caption, stored
    // value and shown text.
    EXPECT_EQ(json.out.front(), '{');
    EXPECT_NE(json.out.find("\"device.variant\": {\"page\": \"Конфигурация\", \"caption\": "
                            "\"Вариант\", \"value\": 2, \"text\": \"КЕВ-07-02\"}"),
              std::string::npos)
        << json.out.substr(0, 600);
}

TEST_F(KevcfgTest, UsageErrorsExitTwoAndHelpExitsZero) {
    // Each of these must fail with exit 2 and the usage text on standard error: no command, an
    // unknown command, a missing or valueless --output, a missing file, an extra argument and an
    // unknown option.
    const std::vector<std::vector<std::string>> wrong{{},
                                                      {"frobnicate"},
                                                      {"new"},
                                                      {"new", "--output"},
                                                      {"check"},
                                                      {"show", "a", "b"},
                                                      {"show", "a", "--xml"}};
    for (const auto& args : wrong) {
        const Result r = Kevcfg(args);
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("Использование"), std::string::npos);
    }
    // Help is not an error: it exits 0 and prints the usage text on standard output instead of
    // standard error.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"new", "--help"}, {"check", "--help"}, {"show", "--help"}}) {
        const Result r = Kevcfg(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("Использование"), std::string::npos);
    }
}

TEST_F(KevcfgTest, NewIntoAMissingFolderFails) {
    const Result r = Kevcfg({"new", "--output", Path("no/such.cfg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(Path("no/such.cfg")), std::string::npos);
}

// The ports the window's list offers, one a line, a running simulator's among them.
TEST_F(KevcfgTest, PortsListsWhatTheWindowOffers) {
    ::setenv("KEV_SIM_DIR", dir.c_str(), 1);
    // KEV_SIM_DIR points the announcement at this test's folder, so the announced port shows up in
    // the list without touching other runs.
    kev::AnnouncePort("pts/77");
    const Result r = Kevcfg({"ports"});
    std::string expected;
    // The expected list is built while KEV_SIM_DIR is still set, so it sees the same announced
    // port the command saw.
    for (const std::string& name : kev::SerialPortNames())
        expected += name + "\n";
    ::unsetenv("KEV_SIM_DIR");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.out.find("pts/77\n"), std::string::npos);
    EXPECT_EQ(Kevcfg({"ports", "extra"}).code, 2);
}

// Files are written only as regular files, and read only from them, without
// blocking on a FIFO or a device; a link to a regular file is written through.
TEST_F(KevcfgTest, OnlyRegularFilesAreWrittenOrRead) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    // For the folder the reason is empty, and find("") always matches, so only the message prefix
    // is checked for it.
    const struct {
        std::string path;
        std::string why;
    } refused[] = {{Path("fifo"), "Это не обычный файл."},
                   {"/dev/null", "Это не обычный файл."},
                   {Path("dangling"), "Ссылка указывает на несуществующий файл."},
                   {Path("folder"), ""}};
    for (const auto& r : refused) {
        const Result written = Kevcfg({"new", "--output", r.path});
        EXPECT_EQ(written.code, 1) << r.path;
        EXPECT_EQ(written.err.rfind("Не удается создать файл \"" + r.path + "\".", 0), 0u)
            << written.err;
        EXPECT_NE(written.err.find(r.why), std::string::npos) << written.err;
    }
    // A refused write must not have replaced the FIFO or created the dangling link's target.
    EXPECT_EQ(fs::status(Path("fifo")).type(), fs::file_type::fifo) << "the FIFO is still one";
    EXPECT_TRUE(fs::is_symlink(Path("dangling")));
    EXPECT_FALSE(fs::exists(Path("nowhere")));

    // Reading the FIFO must fail at once with the message; if the command opened it for reading it
    // would block with no writer.
    for (const char* command : {"check", "show"}) {
        const Result read = Kevcfg({command, Path("fifo")});
        EXPECT_EQ(read.code, 1) << command;
        EXPECT_EQ(read.err,
                  "Не удается открыть файл \"" + Path("fifo") + "\". Это не обычный файл.\n");
    }

    ASSERT_EQ(Kevcfg({"new", "--output", Path("real.cfg")}).code, 0);
    fs::create_symlink(Path("real.cfg"), Path("link.cfg"));
    // Writing through a link must replace the target's content and keep link.cfg a symbolic link.
    ASSERT_EQ(Kevcfg({"new", "--output", Path("link.cfg")}).code, 0);
    EXPECT_TRUE(fs::is_symlink(Path("link.cfg"))) << "written through the link";
    // Nothing but the files made here: no temporary file left behind.
    std::vector<std::string> names;
    // Any temporary file left by the writes above would show up in this listing and break the
    // comparison.
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"dangling", "fifo", "folder", "link.cfg", "real.cfg"}));
}

// The conventions shells and scripts rely on.
TEST_F(KevcfgTest, TheUsualConventionsHold) {
    for (const auto& flag : {"--version", "-V"}) {
        const Result r = Kevcfg({flag});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "kevcfg 1.70 R24\n");
    }
    // -V is honoured even after a command and a file name that does not exist, so it is checked
    // before anything else runs.
    EXPECT_EQ(Kevcfg({"show", "x.cfg", "-V"}).out, "kevcfg 1.70 R24\n") << "on every command";

    // "-" is standard output, then standard input; no file named "-" appears.
    const Result made = Kevcfg({"new", "--output=-"});
    ASSERT_EQ(made.code, 0) << made.err;
    ASSERT_EQ(made.out.size(), kev::file::FileSize);
    ASSERT_EQ(Kevcfg({"new", "--output", Path("new.cfg")}).code, 0);
    // The same bytes as the file, but for the time of saving (bytes 4..11).
    const std::vector<char> saved = Read("new.cfg");
    const std::string file(saved.begin(), saved.end());
    EXPECT_EQ(made.out.substr(0, 4), file.substr(0, 4));
    EXPECT_EQ(made.out.substr(12), file.substr(12));
    std::istringstream in(made.out);
    kev::cli::DeviceRunOptions fromStdin;
    fromStdin.input = &in;
    // The bytes written to standard output are fed back as standard input through the run options,
    // and show must print the same report as for the saved file.
    const Result shown = RunKevcfg({"show", "-"}, fromStdin);
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, Kevcfg({"show", Path("new.cfg")}).out);
    std::istringstream garbage("not a configuration");
    fromStdin.input = &garbage;
    // Input that is not a configuration is refused with exit 1, as a bad file would be.
    EXPECT_EQ(RunKevcfg({"check", "-"}, fromStdin).code, 1);

    // "--" ends the options: a file whose name starts with a dash.
    ASSERT_EQ(Kevcfg({"new", "--output", Path("-odd.cfg")}).code, 0);
    const fs::path before = fs::current_path();
    // The working folder is changed so that "-odd.cfg" is a relative name that starts with a dash;
    // it is restored before the later assertions.
    fs::current_path(dir);
    EXPECT_EQ(Kevcfg({"check", "--", "-odd.cfg"}).code, 0);
    // Without "--" the name is parsed as an option and rejected with exit 2.
    EXPECT_EQ(Kevcfg({"check", "-odd.cfg"}).code, 2) << "without it, an unknown option";
    fs::current_path(before);

    // An unknown option of a command prints that command's usage, not the list.
    const Result unknown = Kevcfg({"show", Path("new.cfg"), "--xml"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err.rfind("kevcfg show: неизвестный параметр «--xml»\n\n"
                                "Использование: kevcfg show",
                                0),
              0u)
        << unknown.err;
    // --json takes no value, so "--json=yes" is a usage error.
    EXPECT_EQ(Kevcfg({"show", Path("new.cfg"), "--json=yes"}).code, 2);

    // A system error in the program's language, whatever the locale.
    EXPECT_EQ(Kevcfg({"show", Path("missing.cfg")}).err,
              "Не удается открыть файл \"" + Path("missing.cfg") +
                  "\". Нет такого файла или каталога.\n");
}
