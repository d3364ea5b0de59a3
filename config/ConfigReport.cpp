/*
 * Builds a flat list of page, name and value records that describes one configuration image.
 * DescribeConfiguration runs one function per page in a fixed order. Each function sets
 * Report::page before its Add calls, so every record carries its page. Each page reads its part of
 * the image through that part's reader and turns stored codes into the captions the pages show.
 * Where a value has no caption, it falls back to the raw code or to hex bytes, so bytes that no
 * page edits still show up in a comparison. Fields that join several things also carry named
 * pieces.
 */
#include "config/ConfigReport.h"

#include "base/LineSpeeds.h"
#include "base/Numbers.h"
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
    // When the text is empty or all blanks, find_first_not_of gives npos; min clamps it to the
    // size, so substr returns an empty string instead of throwing. "  Реле" gives "Реле".
    return t.substr(std::min(t.find_first_not_of(' '), t.size()));
}

std::string Seconds(int s) {
    // Zero means the timeout is off and shows as "нет"; 30 shows as "30 с".
    return s == 0 ? "нет" : std::to_string(s) + " с";
}

std::string Hex(std::uint8_t byte) {
    char text[8];
    // "0x%02X" always yields four characters plus the terminator, which fits in 8; the byte 10
    // gives "0x0A".
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// A value the pages show differently from what is stored gets the stored code.
std::string WithCode(const std::string& shown, std::uint8_t code) {
    return shown + " (код " + std::to_string(code) + ")";
}

// Collects the fields; page holds the current page's caption and is copied into each field Add
// creates.
struct Report {
    std::vector<ReportField> fields;
    std::string page;
    void Add(const std::string& name, const std::string& value,
             std::vector<ReportPiece> pieces = {}) {
        fields.push_back({page, name, value, std::move(pieces)});
    }
};

void DevicePage(Report& r, const ConfigImage& im, std::int32_t family) {
    using namespace device;
    r.page = "Конфигурация";
    const DeviceOptions o = ReadDeviceOptions(im);
    const int row = FindVariantRow(o, family);
    const std::string familyName = FamilyName(family);
    // A family with no known name shows its number.
    r.Add("Семейство", familyName.empty() ? std::to_string(family) : familyName);
    // FindVariantRow gives -1 when no listed variant matches the counts and the family, and the
    // unlisted text takes its place.
    r.Add("Вариант", row >= 0 ? ModelVariants[row].name : UnlistedVariantText(o, family));
    r.Add("Модули входов", std::to_string(o.inputModules));
    r.Add("Модули реле", std::to_string(o.relayModules));
    r.Add("Окна", std::to_string(o.windowCount));
    r.Add("Зафиксировать конфигурацию", YesNo(o.fixConfig));
    r.Add("Контроль линии связи", Seconds(o.lineTimeout));
    r.Add("Дезактивация звука предупредительной сигнализации", Seconds(o.receiptTimeout));
    r.Add("По внешней кнопке - только «СБРОС»", YesNo(o.extUnsetOnly));
    r.Add("Автосброс предупредительной / аварийной сигнализации", YesNo(o.autoUnset));
    r.Add("Режим Modbus Master", YesNo(o.mbusMaster));
    r.Add("Прочее (блок 0)", "байт 3 (биты 4–7): " + Hex(o.panelFlags) + "; байт 4: " +
                                 Hex(o.byte4) + "; байты 7–19: " + HexBytes(o.spare));
}

void SlavePage(Report& r, const ConfigImage& im) {
    using namespace slave;
    r.page = "ModBus";
    const SlaveSettings s = ReadSlaveSettings(im);
    r.Add("Сетевой адрес", std::to_string(s.address));
    // A negative speedItem means the stored code matched no listed speed, so the raw code is
    // shown.
    r.Add("Скорость", s.speedItem >= 0 ? std::to_string(LineSpeeds[s.speedItem].baud) + " бод"
                                       : "код " + std::to_string(s.speedCode));
    r.Add("Стоп-биты", StopBitsCaption(s.twoStopBits));
    // Parity bits with no caption show as "? (код N)", keeping the stored bits visible.
    r.Add("Паритет", s.parity ? ParityCaption(*s.parity) : WithCode("?", s.parityBits));
    r.Add("Прочее (блок 1)",
          "байт 2 (биты 0–2, 6–7): " + Hex(s.otherFormatBits) + "; байты 3–6: " + HexBytes(s.tail));
}

void InputsPage(Report& r, const ConfigImage& im) {
    r.page = "Входы";
    const inputs::InputTypes types = inputs::ReadInputTypes(im);
    const namur::NamurMarks marks = namur::ReadNamurMarks(im);
    for (int n = 0; n < inputs::InputCount; ++n) {
        std::string value = inputs::ContactTexts[types.normallyClosed[n] ? 1 : 0];
        // Only the first MarkCount inputs have a NAMUR mark; the test on n comes first, so
        // marks.namur is never indexed past them.
        if (n < namur::MarkCount && marks.namur[n])
            value += ", NAMUR";
        r.Add("Вход " + std::to_string(n + 1), value);
    }
}

// A set input shows its number. With no input, the stored byte 255 shows a plain dash and any
// other byte adds its code: 200 gives "— (код 200)".
std::string InputNumber(std::optional<int> input, std::uint8_t stored) {
    if (input)
        return std::to_string(*input);
    return stored == 255 ? "—" : WithCode("—", stored);
}

void OutputsPage(Report& r, const ConfigImage& im) {
    using namespace outputs;
    r.page = "Выходы";
    const Outputs all = ReadOutputs(im);
    for (int n = 1; n <= OutputCount; ++n) {
        const Output& o = all[n - 1];
        // The pieces repeat the parts of the value so that a comparison can name the part that
        // differs. The bits piece is always present but joins the value only when it is nonzero.
        const std::vector<ReportPiece> pieces{
            {"тип", Trimmed(OutputTypeTexts[o.type])},
            {"квитирование", "панель " + YesNo(o.receiptFromPanel) + ", ModBus " +
                                 YesNo(o.receiptOverModbus) + ", внешн. " +
                                 InputNumber(o.receiptInput, o.receiptByte)},
            {"сброс", "панель " + YesNo(o.unsetFromPanel) + ", ModBus " + YesNo(o.unsetOverModbus) +
                          ", внешн. " + InputNumber(o.unsetInput, o.unsetByte)},
            {"биты 6–7", std::to_string(o.panelBits)}};
        std::string value =
            pieces[0].value + "; квитирование: " + pieces[1].value + "; сброс: " + pieces[2].value;
        if (o.panelBits != 0)
            value += "; биты 6–7: " + pieces[3].value;
        r.Add("Выход " + std::to_string(n), value, pieces);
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
        // Only a real assignment carries a number. A NoAssign route whose stored code differs from
        // the plain no-assignment code gets that code appended, so stray bytes stay visible.
        if (route.kind != NoAssign)
            assignment += " " + std::to_string(route.number);
        else if (route.code != CodeOf(NoAssign, 0))
            assignment = WithCode(assignment, route.code);
        if (relays.empty())
            relays = "—";
        r.Add("Вход " + std::to_string(i), "выходы " + relays + "; " + assignment,
              {{"выходы", relays}, {"назначение", assignment}});
    }
}

void SignallingPage(Report& r, const ConfigImage& im) {
    using namespace signalling;
    r.page = "Сигнализация";
    const SignalKinds kinds = ReadSignalKinds(im);
    for (int k = 0; k < WindowCount; ++k) {
        const std::uint8_t kind = kinds.kind[k];
        // A kind beyond the table's end shows as its code instead of indexing past the table.
        r.Add("Окно " + std::to_string(k + 1), kind < SignalKindTable.size()
                                                   ? SignalKindTable[kind].windowMenuText
                                                   : "код " + std::to_string(kind));
    }
}

void ExternalNetPage(Report& r, const ConfigImage& im) {
    using namespace externalnet;
    r.page = "Внешняя сеть";
    const ExternalNet net = ReadExternalNet(im);
    // The address of the device's record in a table, or a dash when the table has none for it.
    auto addressFor = [](const Table<MasterAddressRecord>& table, std::uint8_t device) {
        const auto address = AddressFor(table, device);
        return address ? externalnet::AddressText(*address) : std::string("—");
    };
    auto count = [&r](const std::string& name, std::uint8_t stored) {
        r.Add(name, std::to_string(stored));
        // A stored count above RecordCapacity adds a second field, named after the first, warning
        // that the table has fewer places.
        if (stored > RecordCapacity)
            r.Add(name + ": предупреждение",
                  "записей " + std::to_string(stored) + ", в таблице мест " +
                      std::to_string(RecordCapacity) + "; используются первые " +
                      std::to_string(RecordCapacity));
    };
    // Records past the count are not in use; those holding anything are shown raw.
    auto unused = [&r, &im](const std::string& name, std::size_t inUse, int block) {
        // Records from the in-use count up to the capacity are shown raw only if some byte is
        // nonzero, so cleared places add no fields.
        for (std::size_t k = inUse; k < RecordCapacity; ++k) {
            const auto bytes = StoredRecord(im, block, static_cast<int>(k));
            if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }))
                r.Add(name + " " + std::to_string(k + 1) + " (не используется)", HexBytes(bytes));
        }
    };

    count("Запросы", net.requests.count);
    const auto requests = net.requests.InUse();
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const MasterRequest& q = requests[k];
        // The report numbers requests from 1, in their order among the records in use.
        r.Add("Запрос " + std::to_string(k + 1),
              "устройство " + std::to_string(q.device) + ", функция " + std::to_string(q.function) +
                  ", адрес " + externalnet::AddressText(q.address) + ", кол-во " +
                  std::to_string(q.count) + ", квитирование " + addressFor(net.receipts, q.device) +
                  ", сброс " + addressFor(net.unsets, q.device));
    }
    unused("Запрос", requests.size(), RequestTableBlock);

    // The acknowledge and reset tables whole: also records no request names.
    const struct {
        const char* name;
        const char* record;
        const Table<MasterAddressRecord>& table;
        int block;
    } tables[] = {{"Записи квитирования", "Квитирование", net.receipts, ReceiptTableBlock},
                  {"Записи сброса", "Сброс", net.unsets, UnsetTableBlock}};
    for (const auto& t : tables) {
        count(t.name, t.table.count);
        const auto records = t.table.InUse();
        for (std::size_t k = 0; k < records.size(); ++k) {
            const MasterAddressRecord& a = records[k];
            std::string value = "устройство " + std::to_string(a.device) + ", адрес " +
                                externalnet::AddressText(a.address);
            // Bytes 1 and 4 of a record appear in the value only when one of them is nonzero.
            if (a.unused1 != 0 || a.unused4 != 0)
                value += ", байты 1 и 4: " + Hex(a.unused1) + " " + Hex(a.unused4);
            r.Add(std::string(t.record) + " " + std::to_string(k + 1), value);
        }
        unused(t.record, records.size(), t.block);
    }
}

} // namespace

// The pages run in a fixed order, so two reports line up field by field. Only the external
// network's part varies in length, with its counts and non-empty unused records.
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
