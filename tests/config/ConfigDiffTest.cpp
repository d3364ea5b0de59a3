// What a write would change, said as the pages say it, one line a changed
// field or piece of one.

#include "config/ConfigDiff.h"
#include "config/DeviceOptions.h"
#include "config/NewConfiguration.h"
#include "config/Outputs.h"
#include "config/SignalKinds.h"
#include "config/SlaveSettings.h"
#include "config/Structure.h"

#include <gtest/gtest.h>

using namespace kev;

namespace {

// The start-up image that both sides of a comparison begin from.
ConfigImage NewImage() {
    Workspace ws;
    NewConfiguration(ws);
    return ws.image;
}

// Compares before, read as family 07, with after, read as familyAfter, and keeps each difference's
// text in the order CompareConfigurations returns them.
std::vector<std::string> Lines(const ConfigImage& before, const ConfigImage& after,
                               int familyAfter = Family07) {
    std::vector<std::string> lines;
    for (const Difference& d : CompareConfigurations(before, Family07, after, familyAfter))
        lines.push_back(DifferenceText(d));
    return lines;
}

} // namespace

TEST(ConfigDiff, TheSameConfigurationHasNoDifference) {
    EXPECT_TRUE(Lines(NewImage(), NewImage()).empty());
}

TEST(ConfigDiff, ChangesOnSeveralPagesAreSaidInThePagesWords) {
    const ConfigImage before = NewImage();
    ConfigImage after = before;

    // Each page's settings are read from the image, changed and stored back, so only the fields
    // touched here differ from before.
    device::DeviceOptions o = device::ReadDeviceOptions(after);
    o.fixConfig = !o.fixConfig;
    device::StoreDeviceOptions(after, o);

    slave::SlaveSettings s = slave::ReadSlaveSettings(after);
    s.address = 17;
    s.speedItem = 1;
    slave::StoreSlaveSettings(after, s);

    outputs::Outputs out = outputs::ReadOutputs(after);
    // Index 2 is output 3, and index 7 below is output 8; the lines count outputs from 1.
    out[2].type = outputs::LightSignal; // output 3: sound in a new configuration
    out[7].unsetInput = 12;
    outputs::StoreOutputs(after, out);

    signalling::SignalKinds kinds = signalling::ReadSignalKinds(after);
    kinds.kind[4] = signalling::Emergency;
    kinds.kind[5] = 9; // no kind: shown with its code
    signalling::StoreSignalKinds(after, kinds);

    // Input 3 loses its assignment, which the expected text shows as "→ —".
    structure::SetAssignment(after, 3, structure::NoAssign, 0);

    // The order matters, since whole vectors are compared: pages come in the order shown, and
    // within a page fields come in ascending number.
    const std::vector<std::string> expected{
        "Конфигурация — Зафиксировать конфигурацию: «да» → «нет»",
        "ModBus — Сетевой адрес: 1 → 17",
        "ModBus — Скорость: «9600 бод» → «14400 бод»",
        "Выходы — Выход 3: тип «Звуковая сигнализация» → «Световая сигнализация»",
        "Выходы — Выход 8: сброс «панель да, ModBus да, внешн. —» → «панель да, ModBus да, "
        "внешн. 12»",
        "Структура — Вход 3: назначение «Окно сигнализации: 3» → —",
        "Сигнализация — Окно 5: «Индикация» → «Аварийная»",
        "Сигнализация — Окно 6: «Индикация» → «код 9»",
    };
    EXPECT_EQ(Lines(before, after), expected);
    // Comparing an image with itself yields nothing, even after these edits.
    EXPECT_EQ(Lines(after, after), std::vector<std::string>{});
}

// Another family reads the same bytes as another variant: that is said too.
TEST(ConfigDiff, AnotherFamilyIsADifference) {
    // Both images are identical, so the only differences can come from the family.
    const auto lines = Lines(NewImage(), NewImage(), Family09);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Конфигурация — Семейство: «КЕВ-07» → «КЕВ-09»");
}
