// Every input the fuzzers keep in the repository runs once through its target:
// what once broke a parser stays a test.

#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryStoredInputRunsCleanly) {
    const struct {
        const char* target;
        void (*run)(const std::uint8_t*, std::size_t);
    } targets[] = {{"ConfigFile", kev::fuzz::ConfigFile},
                   {"ReplyScan", kev::fuzz::ReplyScan},
                   {"SimRequest", kev::fuzz::SimRequest}};
    for (const auto& t : targets) {
        const fs::path folder = fs::path(KEV_FUZZ_CORPUS) / t.target;
        int inputs = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            SCOPED_TRACE(entry.path().string());
            t.run(bytes.data(), bytes.size());
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << t.target;
    }
}
