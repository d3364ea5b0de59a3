/*
 * Checks saving and opening of configuration files: the 32-byte header (version low byte first at
 * 0, save time as a double at 4, family at 12), the image after it, and how version, size and
 * check words decide whether a file is accepted, imported or refused. HandMadeFile builds files
 * the way another writer would, and OpenError turns an open into its user message. The tests also
 * cover failures: a failed open or save leaves the workspace and the old file as they were, a save
 * leaves no temporary file, and leftover copies from dead saves are cleared.
 */
#include "config/ConfigFile.h"
#include "base/UserError.h"
#include "config/CheckWords.h"
#include "config/NewConfiguration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kev;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets a fresh folder; dir is taken from temp, which is declared before it.
struct ConfigFileTest : ::testing::Test {
    TempDir temp;
    const fs::path dir = temp.path;

    // Writes the bytes as a whole new file in the test folder and returns its path for
    // OpenConfiguration or later checks.
    fs::path Write(const std::string& name, const Bytes& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    // Gives the file's bytes, empty if it cannot be opened.
    static Bytes Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

// A file made byte by byte as another writer would: header, then a patterned
// image with valid check words.
Bytes HandMadeFile(std::int32_t version, std::uint8_t family) {
    ConfigImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 13 + 1);
    PutCheckWords(image);
    Bytes bytes(32, 0);
    // The version is stored low byte first in bytes 0 and 1; 170 gives 0xAA then 0x00.
    bytes[0] = static_cast<std::uint8_t>(version);
    bytes[1] = static_cast<std::uint8_t>(version >> 8);
    // Bytes 2 to 11 stay zero, including the save time at 4..11, and bytes 13 to 31 stay zero too.
    bytes[12] = family;
    bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

// Returns the message of the UserError that OpenConfiguration throws, or "" if the file opens; the
// import question always says yes, so imports succeed and only refusals produce text.
std::string OpenError(const fs::path& p) {
    Workspace ws;
    try {
        file::OpenConfiguration(ws, p, [] { return true; });
    } catch (const UserError& e) {
        return e.what();
    }
    return "";
}

// Passed where the file has the current version, so asking about an import counts as a test
// failure.
const file::ImportQuestion Never = [] {
    ADD_FAILURE() << "the import question was asked";
    return false;
};

} // namespace

TEST_F(ConfigFileTest, SaveThenOpenGivesBackImageFamilyAndName) {
    for (std::int32_t family : {0, 1}) {
        Workspace saved;
        NewConfiguration(saved);
        saved.image[300] = 0x42; // the external network travels in files
        saved.image[483] = 0x0F; // so do the NAMUR marks
        saved.DeviceFamily = family;
        const fs::path p = dir / "panel.cfg";
        file::SaveConfiguration(saved, p);
        EXPECT_TRUE(saved.FileNameKnown);
        EXPECT_EQ(saved.CurrentFileName, p.string());

        Workspace opened;
        // A file saved by this program must open without an import question, with the same image,
        // family and name.
        const auto result = file::OpenConfiguration(opened, p, Never);
        EXPECT_FALSE(result.imported);
        EXPECT_EQ(opened.image, saved.image);
        EXPECT_EQ(opened.DeviceFamily, family);
        EXPECT_TRUE(opened.FileNameKnown);
        EXPECT_EQ(opened.CurrentFileName, p.string());
        EXPECT_EQ(file::BaseName(opened.CurrentFileName), "panel.cfg");
    }
}

TEST_F(ConfigFileTest, HeaderBytesAreVersionTimeFamilyAndZeros) {
    Workspace ws;
    NewConfiguration(ws);
    ws.DeviceFamily = 1;
    const fs::path p = dir / "h.cfg";
    file::SaveConfiguration(ws, p);
    const Bytes bytes = Read(p);
    ASSERT_EQ(bytes.size(), 520u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0xAA, 0x00, 0x00, 0x00}));
    EXPECT_EQ(bytes[12], 0x01);
    EXPECT_EQ(Bytes(bytes.begin() + 13, bytes.begin() + 32), Bytes(19, 0));
    EXPECT_TRUE(std::equal(ws.image.begin(), ws.image.end(), bytes.begin() + 32));
    EXPECT_TRUE(VerifyCheckWords(ws.image));

    double savedAt = 0;
    // memcpy reads the double without assuming that offset 4 is suitably aligned for one.
    std::memcpy(&savedAt, bytes.data() + 4, 8);
    EXPECT_GT(savedAt, 46000.0); // after 2025
    EXPECT_LT(savedAt, 80000.0);
}

// 1 January 2000 is day 36526 of that count; noon is half a day.
TEST(SavedAt, CountsLocalDaysSinceTheEndOf1899) {
    const char* oldTz = std::getenv("TZ");
    const std::string keep = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    using namespace std::chrono;
    const sys_time<milliseconds> t =
        sys_days{year{2000} / January / 1} + hours{12} + milliseconds{250};
    // Noon adds 0.5 day, and 250 ms is 0.25 s out of 86400 s in a day.
    EXPECT_DOUBLE_EQ(file::SavedAtNow(t), 36526.5 + 0.25 / 86400.0);
    setenv("TZ", "MSK-3", 1); // UTC+3, as a rule needing no zone files
    tzset();
    // In the POSIX TZ rule "MSK-3" the minus means three hours ahead of UTC, which adds 3/24 =
    // 0.125 day to the local count.
    EXPECT_DOUBLE_EQ(file::SavedAtNow(t), 36526.5 + 0.125 + 0.25 / 86400.0);
    // TZ is restored, and tzset called again, so later tests see the process's original zone.
    if (oldTz)
        setenv("TZ", keep.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ConfigFileTest, HandMadeFileOpensAndWritesBackTheSameBytes) {
    // Version 170 with family byte 0xFF, a value a save from this program does not produce for
    // families 0 and 1.
    const Bytes original = HandMadeFile(170, 0xFF);
    Workspace ws;
    file::OpenConfiguration(ws, Write("other.cfg", original), Never);
    EXPECT_EQ(ws.DeviceFamily, -1); // the family byte is signed
    EXPECT_TRUE(std::equal(ws.image.begin(), ws.image.end(), original.begin() + 32));

    const fs::path again = dir / "again.cfg";
    file::SaveConfiguration(ws, again);
    Bytes rewritten = Read(again);
    std::fill_n(rewritten.begin() + 4, 8, 0); // the save time differs
    EXPECT_EQ(rewritten, original);
}

TEST_F(ConfigFileTest, RejectionsCarryTheUsersMessage) {
    const std::string mismatch = "Несоответствие версии файла и программатора, файл v";
    Bytes corruptBlock = HandMadeFile(170, 0);
    // Flipping one bit inside a checked block, or in a check word, must be caught by the check
    // words.
    corruptBlock[32 + 50] ^= 0x01;
    Bytes corruptWord = HandMadeFile(170, 0);
    corruptWord[32 + 21] ^= 0x80;
    const Bytes good = HandMadeFile(170, 0);
    const struct {
        const char* name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"v120.cfg", HandMadeFile(170, 0) /* resized below */, mismatch + "1.20"},
        {"v130.cfg", Bytes(470, 0xAA), mismatch + "1.30"},
        {"v150.cfg", HandMadeFile(150, 0), mismatch + "1.50"},
        {"v105.cfg", HandMadeFile(105, 0), mismatch + "1.5"},
        {"v0.cfg", HandMadeFile(0, 0), mismatch + "0.0"},
        {"block.cfg", corruptBlock, "Файл конфигурации поврежден"},
        {"word.cfg", corruptWord, "Файл конфигурации поврежден"},
        {"short.cfg", Bytes(good.begin(), good.end() - 1), "Файл конфигурации поврежден"},
        {"empty.cfg", Bytes{}, "Файл конфигурации поврежден"},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.bytes;
        if (std::string(c.name) == "v120.cfg")
            bytes.resize(275); // a valid-looking start: the size alone decides
        EXPECT_EQ(OpenError(Write(c.name, bytes)), c.message) << c.name;
    }
}

TEST_F(ConfigFileTest, BytesOutsideTheCheckedBlocksDoNotMatter) {
    // File offsets 514 to 519 are image bytes 482 to 487; along with the header bytes listed, none
    // of them lies in a checked block, so flipping them leaves the file valid.
    const std::vector<std::size_t> harmless{4, 5, 11, 12, 13, 20, 31, 514, 515, 516, 517, 518, 519};
    for (std::size_t at : harmless) {
        Bytes bytes = HandMadeFile(170, 0);
        bytes[at] ^= 0x01;
        EXPECT_EQ(OpenError(Write("ok.cfg", bytes)), "") << "file offset " << at;
    }
    Bytes longer = HandMadeFile(170, 0);
    longer.resize(600, 0x77); // bytes after the image are ignored
    EXPECT_EQ(OpenError(Write("long.cfg", longer)), "");
}

TEST_F(ConfigFileTest, FailedOpenLeavesTheWorkspaceAlone) {
    Workspace ws;
    NewConfiguration(ws);
    ws.CurrentFileName = "/keep/me.cfg";
    ws.FileNameKnown = true;
    ws.DeviceFamily = 1;
    const Workspace before = ws;
    Bytes damaged = HandMadeFile(170, 0);
    damaged[40] ^= 1;
    EXPECT_THROW(file::OpenConfiguration(ws, Write("bad.cfg", damaged), Never), UserError);
    // Declining the import question ends the open with SilentAbort instead of a message, and the
    // workspace must stay as it was.
    EXPECT_THROW(
        file::OpenConfiguration(ws, Write("old.cfg", HandMadeFile(160, 0)), [] { return false; }),
        SilentAbort);
    EXPECT_EQ(ws.image, before.image);
    EXPECT_EQ(ws.DeviceFamily, before.DeviceFamily);
    EXPECT_EQ(ws.CurrentFileName, before.CurrentFileName);
    EXPECT_TRUE(ws.FileNameKnown);
}

TEST_F(ConfigFileTest, ImportedFileForgetsItsName) {
    Workspace ws;
    ws.CurrentFileName = "/earlier.cfg";
    ws.FileNameKnown = true;
    int asked = 0;
    const auto opened = file::OpenConfiguration(ws, Write("old.cfg", HandMadeFile(160, 1)), [&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(opened.imported);
    // An imported file loses its known name so that it is not saved back over the old file under
    // that name, while CurrentFileName keeps the earlier text and the family comes from the file.
    EXPECT_FALSE(ws.FileNameKnown);
    EXPECT_EQ(ws.CurrentFileName, "/earlier.cfg");
    EXPECT_EQ(ws.DeviceFamily, 1);
}

TEST_F(ConfigFileTest, ImportStillChecksTheCheckWords) {
    Bytes bytes = HandMadeFile(160, 0);
    bytes[32 + 100] ^= 0x10;
    // The import path runs the same check-word test and gives the same message as for a current
    // file.
    EXPECT_EQ(OpenError(Write("old.cfg", bytes)), "Файл конфигурации поврежден");
}

TEST_F(ConfigFileTest, MissingFileOrFolderIsNamedInTheMessage) {
    const fs::path missing = dir / "nowhere.cfg";
    const std::string message = OpenError(missing);
    EXPECT_NE(message.find(missing.string()), std::string::npos) << message;
    // Opening a folder must fail too, with the folder's path in the message.
    EXPECT_NE(OpenError(dir).find(dir.string()), std::string::npos);
}

// The old file must survive a save that fails half-way (here: the file size
// limit stops the write after 100 bytes).
TEST_F(ConfigFileTest, FailedSaveLeavesTheOldFileUntouched) {
    const Bytes old = HandMadeFile(170, 0);
    const fs::path p = Write("keep.cfg", old);
    Workspace ws;
    NewConfiguration(ws);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    // Only the soft limit is lowered, so it can be raised back to the saved value afterwards.
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        file::SaveConfiguration(ws, p);
    } catch (const UserError& e) {
        message = e.what();
    }
    // The limit and handler are restored before any assertion, so a failing assertion cannot leave
    // later tests writing under the 100-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(message.find(p.string()), std::string::npos) << message;
    EXPECT_EQ(Read(p), old);
    EXPECT_FALSE(ws.FileNameKnown);
    // Only keep.cfg may remain: the partial copy written before the limit stopped it must have
    // been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1)
        << "a temporary file was left behind";
}

TEST_F(ConfigFileTest, SaveIntoAMissingFolderFailsWithTheName) {
    Workspace ws;
    const fs::path p = dir / "no" / "such.cfg";
    try {
        file::SaveConfiguration(ws, p);
        FAIL() << "saved into a missing folder";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos);
    }
}

// A save killed between linking its copy and renaming it leaves ".NAME.PID.N";
// the next save beside it removes those of processes that are gone, and only those.
TEST_F(ConfigFileTest, ASaveRemovesCopiesLeftByDeadSaves) {
    const pid_t dead = [] {
        // The child exits at once and waitpid reaps it, so its pid names a process that has ended.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }();
    const Bytes some = HandMadeFile(170, 0);
    const fs::path left = Write(".site.cfg." + std::to_string(dead) + ".0", some);
    // The parent of this test process is still running, so a copy carrying its pid must be kept.
    const fs::path living = Write(".site.cfg." + std::to_string(::getppid()) + ".0", some);
    const fs::path other = Write(".other.cfg." + std::to_string(dead) + ".0", some);
    const fs::path notACopy = Write(".site.cfg.notes", some);
    Workspace ws;
    NewConfiguration(ws);
    file::SaveConfiguration(ws, dir / "site.cfg");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(living)) << "its process may still rename it";
    EXPECT_TRUE(fs::exists(other)) << "a copy of another file";
    EXPECT_TRUE(fs::exists(notACopy));
}
