#include "config/ConfigReport.h"

#include "base/LineSpeeds.h"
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
#include <optional>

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
    const DeviceOptions o = ReadDeviceOptions(im);
    const int row = FindVariantRow(o, family);
    const std::string familyName = FamilyName(family);
    r.Add("Семейство", familyName.empty() ? std::to_string(family) : familyName);
    r.Add("Вариант", row >= 0 ? ModelVariants[row].name : "—");
    r.Add("Модули входов", std::to_string(o.inputModules));
    r.Add("Модули реле", std::to_string(o.relayModules));
    r.Add("Окна", std::to_string(o.windowCount));
    r.Add("Зафиксировать конфигурацию", YesNo(o.fixConfig));
    r.Add("Контроль линии связи", Seconds(o.lineTimeout));
    r.Add("Дезактивация звука предупредительной сигнализации", Seconds(o.receiptTimeout));
    r.Add("По внешней кнопке - только «СБРОС»", YesNo(o.extUnsetOnly));
    r.Add("Автосброс предупредительной / аварийной сигнализации", YesNo(o.autoUnset));
    r.Add("Режим Modbus Master", YesNo(o.mbusMaster));
}

void SlavePage(Report& r, const ConfigImage& im) {
    using namespace slave;
    r.page = "ModBus";
    const SlaveSettings s = ReadSlaveSettings(im);
    r.Add("Сетевой адрес", std::to_string(s.address));
    r.Add("Скорость", s.speedItem >= 0 ? std::to_string(LineSpeeds[s.speedItem].baud) + " бод"
                                       : "код " + std::to_string(s.speedCode));
    r.Add("Стоп-биты", s.twoStopBits ? "Два" : "Один");
    const char* parity[] = {"Отсутствует", "Четный", "Нечетный", "?"};
    r.Add("Паритет", parity[static_cast<int>(s.parity)]);
}

void InputsPage(Report& r, const ConfigImage& im) {
    r.page = "Входы";
    const inputs::InputTypes types = inputs::ReadInputTypes(im);
    const namur::NamurMarks marks = namur::ReadNamurMarks(im);
    for (int n = 0; n < inputs::InputCount; ++n) {
        std::string value = types.normallyClosed[n] ? "Н.З." : "Н.Р.";
        if (n < namur::MarkCount && marks.namur[n])
            value += ", NAMUR";
        r.Add("Вход " + std::to_string(n + 1), value);
    }
}

std::string InputNumber(std::optional<int> input) {
    return input ? std::to_string(*input) : "—";
}

void OutputsPage(Report& r, const ConfigImage& im) {
    using namespace outputs;
    r.page = "Выходы";
    const Outputs all = ReadOutputs(im);
    for (int n = 1; n <= OutputCount; ++n) {
        const Output& o = all[n - 1];
        std::string value = Trimmed(OutputTypeTexts[o.type]);
        value += "; квитирование: панель " + YesNo(o.receiptFromPanel) + ", ModBus " +
                 YesNo(o.receiptOverModbus) + ", внешн. " + InputNumber(o.receiptInput);
        value += "; сброс: панель " + YesNo(o.unsetFromPanel) + ", ModBus " +
                 YesNo(o.unsetOverModbus) + ", внешн. " + InputNumber(o.unsetInput);
        r.Add("Выход " + std::to_string(n), value);
    }
}

void StructurePage(Report& r, const ConfigImage& im) {
    using namespace structure;
    r.page = "Структура";
    const Structure routes = ReadStructure(im);
    for (int i = 1; i <= InputCount; ++i) {
        const InputRoute& route = routes[i - 1];
        std::string relays;
        for (int k = 1; k <= RelayCount; ++k)
            if (route.relays[k - 1])
                relays += (relays.empty() ? "" : ",") + std::to_string(k);
        std::string assignment = Trimmed(AssignKindTable[route.kind].caption);
        if (route.kind != NoAssign)
            assignment += " " + std::to_string(route.number);
        r.Add("Вход " + std::to_string(i),
              "выходы " + (relays.empty() ? "—" : relays) + "; " + assignment);
    }
}

void SignallingPage(Report& r, const ConfigImage& im) {
    using namespace signalling;
    r.page = "Сигнализация";
    const SignalKinds kinds = ReadSignalKinds(im);
    for (int k = 0; k < WindowCount; ++k) {
        const std::uint8_t kind = kinds.kind[k];
        r.Add("Окно " + std::to_string(k + 1), kind < SignalKindTable.size()
                                                   ? SignalKindTable[kind].windowMenuText
                                                   : "код " + std::to_string(kind));
    }
}

void ExternalNetPage(Report& r, const ConfigImage& im) {
    using namespace externalnet;
    r.page = "Внешняя сеть";
    const ExternalNet net = ReadExternalNet(im);
    auto addressFor = [](const Table<MasterAddressRecord>& table, std::uint8_t device) {
        const auto address = AddressFor(table, device);
        return address ? externalnet::AddressText(*address) : std::string("—");
    };
    r.Add("Запросы", std::to_string(net.requests.count));
    const auto requests = net.requests.InUse();
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const MasterRequest& q = requests[k];
        r.Add("Запрос " + std::to_string(k + 1),
              "устройство " + std::to_string(q.device) + ", функция " + std::to_string(q.function) +
                  ", адрес " + externalnet::AddressText(q.address) + ", кол-во " +
                  std::to_string(q.count) + ", квитирование " + addressFor(net.receipts, q.device) +
                  ", сброс " + addressFor(net.unsets, q.device));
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
