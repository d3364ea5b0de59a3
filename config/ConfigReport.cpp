#include "config/ConfigReport.h"

#include "config/Bits.h"
#include "config/DeviceOptions.h"
#include "config/ExternalNet.h"
#include "config/InputTypes.h"
#include "config/NamurMarks.h"
#include "config/Outputs.h"
#include "config/SignalKinds.h"
#include "config/SlaveSettings.h"
#include "config/Structure.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace kev {

namespace {

std::string YesNo(bool on) {
    return on ? "да" : "нет";
}

// The grids pad their texts with leading blanks; a report line does not need them.
std::string Trimmed(const char* text) {
    const std::string t = text;
    return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFF);
    return text;
}

std::string Seconds(int s) {
    return s == 0 ? "нет" : std::to_string(s) + " с";
}

struct Report {
    std::vector<ReportField> fields;
    std::string page;
    void Add(const std::string& name, const std::string& value) {
        fields.push_back({page, name, value});
    }
};

void DevicePage(Report& r, const ConfigImage& im, std::int32_t family) {
    using namespace device;
    r.page = "Конфигурация";
    const int row = FindVariantRow(im, family);
    r.Add("Семейство", family == Family09   ? "КЕВ-09"
                       : family == Family07 ? "КЕВ-07"
                                            : std::to_string(family));
    r.Add("Вариант", row >= 0 ? ModelVariants[row].name : "—");
    r.Add("Модули входов", std::to_string(im[InputModulesOffset]));
    r.Add("Модули реле", std::to_string(im[RelayModulesOffset]));
    r.Add("Окна", std::to_string(im[WindowCountOffset]));
    r.Add("Зафиксировать конфигурацию", YesNo(TestOption(im, FixConfigBit)));
    r.Add("Контроль линии связи", Seconds(im[LineTimeoutOffset]));
    r.Add("Дезактивация звука предупредительной сигнализации", Seconds(im[ReceiptTimeoutOffset]));
    r.Add("По внешней кнопке - только «СБРОС»", YesNo(TestOption(im, ExtUnsetOnlyBit)));
    r.Add("Автосброс предупредительной / аварийной сигнализации",
          YesNo(TestOption(im, AutoUnsetBit)));
    r.Add("Режим Modbus Master", YesNo(TestOption(im, MBusMasterBit)));
}

void SlavePage(Report& r, const ConfigImage& im) {
    using namespace slave;
    r.page = "ModBus";
    r.Add("Сетевой адрес", std::to_string(im[AddressOffset]));
    const int row = SpeedRowOfCode(im[SpeedCodeOffset]);
    r.Add("Скорость", row >= 0 ? std::to_string(SpeedTable[row].baud) + " бод"
                               : "код " + std::to_string(im[SpeedCodeOffset]));
    r.Add("Стоп-биты", HasTwoStopBits(im[LineFormatOffset]) ? "Два" : "Один");
    const char* parity[] = {"Отсутствует", "Четный", "Нечетный", "?"};
    r.Add("Паритет", parity[static_cast<int>(ParityOf(im[LineFormatOffset]))]);
}

void InputsPage(Report& r, const ConfigImage& im) {
    r.page = "Входы";
    const auto types = std::span(im).subspan(inputs::TypeBitsOffset, inputs::TypeBitsBytes);
    const auto namurs = std::span(im).subspan(namur::NamurBitsOffset, namur::NamurBitsBytes);
    for (int n = 0; n < inputs::InputCount; ++n) {
        std::string value = TestBit(n, types) ? "Н.З." : "Н.Р.";
        if (n < 32 && TestBit(n, namurs))
            value += ", NAMUR";
        r.Add("Вход " + std::to_string(n + 1), value);
    }
}

std::string InputNumber(std::uint8_t index) {
    return index < 64 ? std::to_string(index + 1) : "—";
}

void OutputsPage(Report& r, const ConfigImage& im) {
    using namespace outputs;
    r.page = "Выходы";
    for (int n = 1; n <= OutputCount; ++n) {
        const std::uint8_t mode = im[ModesOffset + n - 1];
        std::string value = Trimmed(OutputTypeTexts[mode & TypeMask]);
        value += "; квитирование: панель " + YesNo(mode & ReceiptFromPanel) + ", ModBus " +
                 YesNo(mode & ReceiptOverModbus) + ", внешн. " +
                 InputNumber(im[ReceiptInputsOffset + n - 1]);
        value += "; сброс: панель " + YesNo(mode & UnsetFromPanel) + ", ModBus " +
                 YesNo(mode & UnsetOverModbus) + ", внешн. " +
                 InputNumber(im[UnsetInputsOffset + n - 1]);
        r.Add("Выход " + std::to_string(n), value);
    }
}

std::string Assignment(std::uint8_t code) {
    using namespace structure;
    const AssignKind kind = KindOfCode(code);
    std::string text = Trimmed(AssignKindTable[kind].caption);
    if (kind != NoAssign)
        text += " " + std::to_string(NumberOfCode(code));
    return text;
}

void StructurePage(Report& r, const ConfigImage& im) {
    using namespace structure;
    r.page = "Структура";
    for (int i = 1; i <= InputCount; ++i) {
        std::string relays;
        const std::uint8_t set = im[RelaysOffset + i - 1];
        for (int k = 1; k <= 8; ++k)
            if (set & (1u << (k - 1)))
                relays += (relays.empty() ? "" : ",") + std::to_string(k);
        r.Add("Вход " + std::to_string(i), "выходы " + (relays.empty() ? "—" : relays) + "; " +
                                               Assignment(im[AssignmentsOffset + i - 1]));
    }
}

void SignallingPage(Report& r, const ConfigImage& im) {
    using namespace signalling;
    r.page = "Сигнализация";
    for (int k = 0; k < WindowCount; ++k) {
        const std::uint8_t kind = im[KindsOffset + k];
        r.Add("Окно " + std::to_string(k + 1), kind < SignalKindTable.size()
                                                   ? SignalKindTable[kind].windowMenuText
                                                   : "код " + std::to_string(kind));
    }
}

void ExternalNetPage(Report& r, const ConfigImage& im) {
    using namespace externalnet;
    r.page = "Внешняя сеть";
    auto addressFor = [&im](int block, std::uint8_t device) {
        const auto address = AddressFor(im, block, device);
        return address ? Hex4(*address) : std::string("—");
    };
    r.Add("Запросы", std::to_string(StoredCount(im, RequestTableBlock)));
    for (int k = 0; k < RecordsInUse(im, RequestTableBlock); ++k) {
        const MasterRequest q = RequestAt(im, k);
        r.Add("Запрос " + std::to_string(k + 1),
              "устройство " + std::to_string(q.device) + ", функция " + std::to_string(q.function) +
                  ", адрес " + Hex4(q.address) + ", кол-во " + std::to_string(q.count) +
                  ", квитирование " + addressFor(ReceiptTableBlock, q.device) + ", сброс " +
                  addressFor(UnsetTableBlock, q.device));
    }
}

} // namespace

std::vector<ReportField> DescribeConfiguration(const ConfigImage& image, std::int32_t family) {
    Report r;
    DevicePage(r, image, family);
    SlavePage(r, image);
    InputsPage(r, image);
    OutputsPage(r, image);
    StructurePage(r, image);
    SignallingPage(r, image);
    ExternalNetPage(r, image);
    return r.fields;
}

} // namespace kev
