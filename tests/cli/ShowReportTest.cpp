// `kevcfg show` is how two configurations are compared: every byte of the
// blocks counts, and what the pages show differently is printed with its code.

#include "base/ImageBlocks.h"
#include "cli/FileCommands.h"
#include "config/ConfigReport.h"
#include "config/NewConfiguration.h"
#include "support/DrawnImage.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kev;

namespace {

std::string Printed(const ConfigImage& image, bool json) {
    std::ostringstream out;
    Workspace ws;
    ws.image = image;
    ws.DeviceFamily = Family07;
    cli::PrintReport(ws, json, out);
    return out.str();
}

// The value of one field, "" when the report has no such field.
std::string Field(const ConfigImage& image, const std::string& page, const std::string& name) {
    for (const ReportField& f : DescribeConfiguration(image, Family07))
        if (f.page == page && f.name == name)
            return f.value;
    return "";
}

ConfigImage NewImage() {
    Workspace ws;
    NewConfiguration(ws);
    return ws.image;
}

} // namespace

struct NamedImage {
    const char* name;
    ConfigImage image;
};

void PrintTo(const NamedImage& image, std::ostream* out) {
    *out << image.name;
}

struct EveryBitShows : testing::TestWithParam<NamedImage> {};

// Guards against a byte the report hides: flipping any bit of blocks 0 to 10
// changes the fields; flipping any byte changes the text and the JSON.
TEST_P(EveryBitShows, InTheFieldsTheTextAndTheJson) {
    const ConfigImage& base = GetParam().image;
    const auto fields = DescribeConfiguration(base, Family07);
    const std::string text = Printed(base, false);
    const std::string json = Printed(base, true);
    for (int block = 0; block < BlockCount; ++block) {
        for (std::size_t at = BlockTable[block].offset;
             at < BlockTable[block].offset + BlockTable[block].length; ++at) {
            const auto where = [&](int bit) {
                return testing::Message()
                       << "block " << block << ", byte " << at << ", bit " << bit;
            };
            for (int bit = 0; bit < 8; ++bit) {
                ConfigImage flipped = base;
                flipped[at] ^= static_cast<std::uint8_t>(1 << bit);
                ASSERT_NE(DescribeConfiguration(flipped, Family07), fields) << where(bit);
            }
            ConfigImage flipped = base;
            flipped[at] ^= 0xFF;
            ASSERT_NE(Printed(flipped, false), text) << where(-1);
            ASSERT_NE(Printed(flipped, true), json) << where(-1);
        }
    }
}

ConfigImage Filled(std::uint8_t byte) {
    ConfigImage im;
    im.fill(byte);
    return im;
}

INSTANTIATE_TEST_SUITE_P(ShowReport, EveryBitShows,
                         testing::Values(NamedImage{"New", NewImage()},
                                         NamedImage{"Zeros", Filled(0x00)},
                                         NamedImage{"Ones", Filled(0xFF)},
                                         NamedImage{"Draw1", DrawnImage(1)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The check words are not configuration: they do not show.
TEST(ShowReport, CheckWordsDoNotShow) {
    const ConfigImage base = NewImage();
    for (const ConfigBlock& b : BlockTable) {
        ConfigImage changed = base;
        changed[b.offset + b.length] ^= 0xFF;
        changed[b.offset + b.length + 1] ^= 0xFF;
        EXPECT_EQ(Printed(changed, false), Printed(base, false)) << b.offset;
    }
}

// Values the pages show as something else carry their stored code; a count
// the table cannot hold gets a warning.
TEST(ShowReport, StoredCodesBesideWhatThePagesShow) {
    ConfigImage im = NewImage();
    im[40 + 40] = 200;   // input 40: a code no kind has
    im[40 + 41] = 99;    // input 41
    im[148 + 2] = 64;    // output 2's acknowledge input: none, but not 255
    im[140 + 3] |= 0x80; // output 3: bit 7, no control owns it
    im[23] = 47;         // 9600 baud
    im[24] = 0x18;       // two stop bits, parity bits 01: neither even nor odd
    im[BlockTable[RequestTableBlock].offset] = 255;

    EXPECT_EQ(Field(im, "Структура", "Вход 40"), "выходы —; — (код 200)");
    EXPECT_EQ(Field(im, "Структура", "Вход 41"), "выходы —; — (код 99)");
    EXPECT_EQ(Field(im, "Структура", "Вход 42"), "выходы —; —");
    EXPECT_NE(Field(im, "Выходы", "Выход 2").find("внешн. — (код 64); сброс"), std::string::npos)
        << Field(im, "Выходы", "Выход 2");
    EXPECT_NE(Field(im, "Выходы", "Выход 3").find("; биты 6–7: 2"), std::string::npos);
    EXPECT_EQ(Field(im, "Выходы", "Выход 4").find("биты 6–7"), std::string::npos);
    EXPECT_EQ(Field(im, "ModBus", "Паритет"), "? (код 16)");
    EXPECT_EQ(Field(im, "Внешняя сеть", "Запросы"), "255");
    EXPECT_EQ(Field(im, "Внешняя сеть", "Запросы: предупреждение"),
              "записей 255, в таблице мест 16; используются первые 16");
    EXPECT_NE(Field(im, "Внешняя сеть", "Запрос 16"), "");
    EXPECT_EQ(Field(im, "Внешняя сеть", "Записи квитирования: предупреждение"), "");
}

// A КЕВ-07 image no variant describes is named as the variant box names it.
TEST(ShowReport, AnUnlistedVariantReadsAsTheBoxShowsIt) {
    ConfigImage im = NewImage();
    im[2] = 20;
    EXPECT_EQ(Field(im, "Конфигурация", "Вариант"), "КЕВ-07, 20 окон");
    EXPECT_EQ(Field(NewImage(), "Конфигурация", "Вариант"), "КЕВ-07");
}
