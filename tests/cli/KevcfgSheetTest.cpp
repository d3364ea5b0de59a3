// kevcfg sheet: the commissioning sheet read back as text (pdftotext) and as
// pixels (pdftoppm), for each of the fronts.

#include "base/ImageBlocks.h"
#include "cli/Kevcfg.h"
#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"
#include "config/SignalKinds.h"
#include "support/KevcfgRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace kev;

namespace {

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        ::pclose(pipe);
    }
    return text;
}

struct Rgb {
    int r, g, b;
};

// One pixel of a page rendered at 72 dpi, at millimetres from the page's corner.
Rgb PixelAt(const std::string& pdf, int page, double xMm, double yMm) {
    const std::string base = pdf + ".page";
    Output("pdftoppm -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + pdf +
           " " + base);
    std::ifstream in(base + "-" + std::to_string(page) + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 3));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    const int x = static_cast<int>(xMm * 72 / 25.4), y = static_cast<int>(yMm * 72 / 25.4);
    const std::size_t at = static_cast<std::size_t>((y * width + x) * 3);
    return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2)};
}

struct KevcfgSheetTest : ::testing::Test {
    // A sheet of a new configuration (or of from) with the changes made by kevcfg set.
    std::string Make(const std::vector<std::string>& changes, const std::string& name,
                     const std::string& from = {}) {
        const std::string cfg = (temp.path / (name + ".cfg")).string();
        if (from.empty())
            EXPECT_EQ(RunKevcfg({"new", "--output", cfg}).code, 0);
        else
            std::filesystem::copy_file(from, cfg);
        if (!changes.empty()) {
            std::vector<std::string> args{"set", cfg};
            args.insert(args.end(), changes.begin(), changes.end());
            const KevcfgResult set = RunKevcfg(args);
            EXPECT_EQ(set.code, 0) << set.err;
        }
        const std::string pdf = (temp.path / (name + ".pdf")).string();
        const KevcfgResult r = RunKevcfg({"sheet", cfg, "--pdf", pdf});
        EXPECT_EQ(r.code, 0) << r.err;
        return pdf;
    }
    static std::string Text(const std::string& pdf) {
        return Output("pdftotext -layout " + pdf + " -");
    }

    TempDir temp;
};

// Each of the texts in order, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& wanted : texts) {
        const std::size_t found = text.find(wanted, at);
        ASSERT_NE(found, std::string::npos) << "«" << wanted << "» after byte " << at;
        at = found + wanted.size();
    }
}

} // namespace

TEST_F(KevcfgSheetTest, EveryWindowInputAndOutputInOrder) {
    // A kind no page offers, as a panel may hold it: shown with its code.
    Workspace ws;
    NewConfiguration(ws);
    signalling::SignalKinds kinds = signalling::ReadSignalKinds(ws.image);
    kinds.kind[5] = 9;
    signalling::StoreSignalKinds(ws.image, kinds);
    const std::string odd = (temp.path / "odd.cfg").string();
    file::SaveConfiguration(ws, odd);
    const std::string pdf =
        Make({"windows[2].kind=3", "windows[3].kind=2", "inputs[5].assignment=none",
              "inputs[7].relays=2,5", "inputs[12].namur=true", "outputs[2].type=1"},
             "plain", odd);
    const std::string text = Text(pdf);
    ExpectInOrder(text, {"Лист конфигурации панели", "Семейство: КЕВ-07, вариант: КЕВ-07",
                         "Источник: файл", "Лицевая панель", "Индикация", "Предупредительная",
                         "Аварийная", "Отсутствует"});
    std::vector<std::string> windows{"Окна"};
    const std::map<int, std::string> shown{{2, "Аварийная"}, {3, "Предупред."}, {6, "код 9"}};
    for (int k = 1; k <= 32; ++k)
        windows.push_back(std::to_string(k) + " " +
                          (shown.count(k) ? shown.at(k) : std::string("Индикация")));
    std::string squeezed; // pdftotext's columns as single spaces
    for (char c : text)
        if (c != ' ' || (squeezed.empty() || squeezed.back() != ' '))
            squeezed += c;
    ExpectInOrder(squeezed, windows);
    std::vector<std::string> inputs{"Входы"};
    for (int n = 1; n <= 64; ++n) {
        std::string row = std::to_string(n) + " Н.Р. ";
        if (n <= 32)
            row += n == 12 ? "NAMUR " : "— ";
        row += n <= 32 && n != 5 ? "Окно сигнализации: " + std::to_string(n) : "—";
        row += n == 7 ? " 2,5" : n <= 8 ? " " + std::to_string(n) : " —";
        inputs.push_back(row);
    }
    ExpectInOrder(squeezed, inputs);
    ExpectInOrder(squeezed,
                  {"Выходы", "1 Звуковая сигнализация", "2 Управление", "3 Звуковая сигнализация",
                   "4 Звуковая сигнализация", "5 Световая сигнализация", "8 Световая сигнализация",
                   "Параметры и связь", "Сетевой адрес 1", "Скорость 9600 бод"});
    // Every page numbered "N из M", the last one M.
    const std::regex footer("Страница (\\d+) из (\\d+)");
    std::vector<std::pair<int, int>> pages;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), footer);
         it != std::sregex_iterator(); ++it)
        pages.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    ASSERT_GE(pages.size(), 2u);
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i],
                  std::make_pair(static_cast<int>(i) + 1, static_cast<int>(pages.size())));
}

// Guards against a cell cut short hiding what it holds: a long value wraps.
TEST_F(KevcfgSheetTest, LongValuesWrapAndAreNeverCut) {
    Workspace ws;
    NewConfiguration(ws);
    ws.image[BlockTable[0].offset + 19] = 0xCD; // the last byte of block 0 no control owns
    const std::string cfg = (temp.path / ("очень_длинное_имя_файла_конфигурации_панели_щита_"
                                          "управления_подстанции_ячейка_12.cfg"))
                                .string();
    file::SaveConfiguration(ws, cfg);
    const std::string pdf = (temp.path / "long.pdf").string();
    ASSERT_EQ(RunKevcfg({"sheet", cfg, "--pdf", pdf}).code, 0);
    std::string joined; // the text without its line breaks
    for (char c : Output("pdftotext " + pdf + " -"))
        if (c != '\n')
            joined += c;
    EXPECT_NE(joined.find("ячейка_12.cfg"), std::string::npos) << "the whole file name";
    EXPECT_NE(joined.find("00 CD"), std::string::npos) << "the last byte of block 0";
    EXPECT_EQ(joined.find("…"), std::string::npos) << "nothing cut short";
}

// The front in its colours: a tile sampled on the rendered page.
TEST_F(KevcfgSheetTest, TilesHaveTheirKindsColours) {
    const std::string pdf =
        Make({"windows[2].kind=3", "windows[3].kind=2", "windows[4].kind=0"}, "colours");
    // Margins 15 mm and 12 mm; the front starts 41 mm down, tiles 20 by 9 mm.
    const auto tile = [&](int k) { return PixelAt(pdf, 1, 15 + 20 * (k - 1) + 3, 12 + 41 + 2.5); };
    const auto near = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
    };
    const std::vector<std::pair<int, Rgb>> expected{
        {1, {0, 255, 0}}, {2, {255, 0, 0}}, {3, {255, 255, 0}}, {4, {224, 224, 224}}};
    for (const auto& [k, colour] : expected) {
        const Rgb got = tile(k);
        EXPECT_TRUE(near(got, colour))
            << "window " << k << ": " << got.r << "," << got.g << "," << got.b;
    }
}

// Each front lists as many windows as it has, and a sheet goes to standard output too.
TEST_F(KevcfgSheetTest, EachVariantsFront) {
    const std::string wide16 = Text(Make({"device.variant=КЕВ-07-02"}, "v16"));
    EXPECT_NE(wide16.find("вариант: КЕВ-07-02"), std::string::npos);
    EXPECT_NE(wide16.find("\n16 "), std::string::npos);
    EXPECT_EQ(wide16.find("\n17        Индикация"), std::string::npos) << "16 windows only";
    const std::string wide24 = Text(Make({"device.variant=КЕВ-07-06"}, "v24"));
    EXPECT_NE(wide24.find("вариант: КЕВ-07-06"), std::string::npos);

    const std::string cfg = (temp.path / "out.cfg").string();
    ASSERT_EQ(RunKevcfg({"new", "--output", cfg}).code, 0);
    const KevcfgResult r = RunKevcfg({"sheet", cfg, "--pdf", "-"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(RunKevcfg({"sheet", cfg}).code, 2) << "no --pdf";
}
