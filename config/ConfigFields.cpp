/*
 * Builds a registry of named configuration fields such as "slave.address" or "outputs[3].type".
 * Each field has a page, a caption, a type and a getter that reads a Value from the workspace
 * image. An optional setter parses typed text and writes it back. Setters read the whole settings
 * group, change one member and store the group again. An optional settable function gives the text
 * form the setter accepts. AllFields builds the static list once, and ExternalNetFields builds
 * read-only fields from the report of each workspace. FieldOf searches the static list first, then
 * the external fields.
 */
#include "config/ConfigFields.h"

#include "base/Families.h"
#include "base/LineSpeeds.h"
#include "config/ConfigReport.h"
#include "config/DeviceOptions.h"
#include "config/InputTypes.h"
#include "config/NamurMarks.h"
#include "config/Outputs.h"
#include "config/SignalKinds.h"
#include "config/SlaveSettings.h"
#include "config/Structure.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace kev::fields {

namespace {

using Getter = std::function<Value(const Workspace&)>;

// The report's text of a field no control owns.
Getter ReportText(const std::string& page, const std::string& name) {
    // Each read describes the whole configuration again. A field that is not found yields an empty
    // Value.
    return [page, name](const Workspace& ws) {
        for (const ReportField& f : DescribeConfiguration(ws.image, ws.DeviceFamily))
            if (f.page == page && f.name == name)
                return Value{std::nullopt, f.value};
        return Value{};
    };
}
using Setter = std::function<void(Workspace&, const std::string&)>;

// Only spaces are trimmed; text of only spaces becomes "".
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Accepts a leading minus but refuses empty text, a leading '+', spaces, trailing characters and
// values that overflow. "12a" and " 5" give nullopt, and "-3" gives -3.
std::optional<long long> Number(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

UserError Refusal(const std::string& text, const std::string& why) {
    return UserError("значение «" + text + "» не подходит: " + why);
}

// Bounds are inclusive: InRange("0", 1, 255) throws, and "255" returns 255.
long long InRange(const std::string& text, long long first, long long last) {
    const auto n = Number(text);
    if (!n || *n < first || *n > last)
        throw Refusal(text,
                      "нужно число от " + std::to_string(first) + " до " + std::to_string(last));
    return *n;
}

// The match is exact and case-sensitive, so "True" or "Да" is refused.
bool Flag(const std::string& text) {
    static const std::map<std::string, bool> words{
        {"1", true},  {"true", true},   {"yes", true}, {"on", true},   {"да", true},
        {"0", false}, {"false", false}, {"no", false}, {"off", false}, {"нет", false}};
    const auto w = words.find(text);
    if (w == words.end())
        throw Refusal(text, "нужно true или false");
    return w->second;
}

Value Boolean(bool on) {
    return {on ? 1 : 0, on ? "да" : "нет"};
}

// A choice typed as its code or as the page's text for it.
long long Chosen(const std::string& text,
                 const std::vector<std::pair<long long, std::string>>& items) {
    // Text matches either a shown text or a code, and the first item in list order wins. A
    // non-number gives nullopt, which equals no code. With items {1,"x"},{2,"y"}, both "2" and "y"
    // give 2.
    for (const auto& [code, shown] : items)
        if (text == shown || Number(text) == code)
            return code;
    // On refusal the message lists every choice as code plus text.
    std::string names;
    for (const auto& [code, shown] : items)
        names += (names.empty() ? "" : ", ") + std::to_string(code) + " («" + shown + "»)";
    throw Refusal(text, "одно из: " + names);
}

// Page sets the page for every later Add, so each group calls Page before its Adds. Take moves the
// list out and is meant to be called once.
class Registry {
public:
    void Page(const std::string& page) { page_ = page; }
    void Add(const std::string& key, const std::string& caption, Type type, Getter get,
             Setter set = {}, std::function<std::string(const Value&)> settable = {}) {
        fields_.push_back(
            {key, page_, caption, type, std::move(get), std::move(set), std::move(settable)});
    }
    std::vector<Field> Take() { return std::move(fields_); }

private:
    std::string page_;
    std::vector<Field> fields_;
};

// Edits the device options of the workspace's image.
Setter DeviceEdit(std::function<void(device::DeviceOptions&, const std::string&)> edit) {
    // Reads all device options and applies the one edit. Every other member is stored back as it
    // was read.
    return [edit](Workspace& ws, const std::string& text) {
        device::DeviceOptions o = device::ReadDeviceOptions(ws.image);
        edit(o, text);
        device::StoreDeviceOptions(ws.image, o);
    };
}

void DeviceFields(Registry& r) {
    using namespace device;
    r.Page("Конфигурация");
    // The family has no setter. Its text falls back to the number when FamilyName gives an empty
    // name.
    r.Add("device.family", "Семейство", Type::Choice, [](const Workspace& ws) {
        const std::string name = FamilyName(ws.DeviceFamily);
        return Value{ws.DeviceFamily, name.empty() ? std::to_string(ws.DeviceFamily) : name};
    });
    r.Add(
        "device.variant", "Вариант", Type::Choice,
        [](const Workspace& ws) {
            const DeviceOptions o = ReadDeviceOptions(ws.image);
            // A negative row means the options match no listed variant. The field then has text
            // but no number.
            const int row = FindVariantRow(o, ws.DeviceFamily);
            if (row < 0)
                return Value{std::nullopt, UnlistedVariantText(o, ws.DeviceFamily)};
            return Value{row, ModelVariants[static_cast<std::size_t>(row)].name};
        },
        [](Workspace& ws, const std::string& text) {
            std::vector<std::pair<long long, std::string>> rows;
            for (std::size_t i = 0; i < ModelVariants.size(); ++i)
                rows.emplace_back(static_cast<long long>(i), ModelVariants[i].name);
            // The variant is accepted by row index or by name, and ApplyVariant does the rest.
            ApplyVariant(ws, static_cast<int>(Chosen(text, rows)));
        });
    // Builds a read-only getter for a count member through a pointer to member.
    const auto count = [](std::uint8_t DeviceOptions::*member) {
        return [member](const Workspace& ws) {
            const std::uint8_t n = ReadDeviceOptions(ws.image).*member;
            return Value{n, std::to_string(n)};
        };
    };
    r.Add("device.input_modules", "Модули входов", Type::Integer,
          count(&DeviceOptions::inputModules));
    r.Add("device.relay_modules", "Модули реле", Type::Integer,
          count(&DeviceOptions::relayModules));
    r.Add("device.window_count", "Окна", Type::Integer, count(&DeviceOptions::windowCount));
    // Registers an editable boolean member; Flag parses the typed text.
    const auto flag = [&r](const std::string& key, const std::string& caption,
                           bool DeviceOptions::*member) {
        r.Add(
            key, caption, Type::Boolean,
            [member](const Workspace& ws) { return Boolean(ReadDeviceOptions(ws.image).*member); },
            DeviceEdit(
                [member](DeviceOptions& o, const std::string& text) { o.*member = Flag(text); }));
    };
    // The offered seconds are taken from list(0, 0). The number read is the stored byte, where 0
    // means off.
    const auto timeout = [&r](const std::string& key, const std::string& caption,
                              std::uint8_t DeviceOptions::*member,
                              TimeoutList (*list)(std::uint8_t, std::uint8_t)) {
        r.Add(
            key, caption, Type::Integer,
            [member](const Workspace& ws) {
                const std::uint8_t s = ReadDeviceOptions(ws.image).*member;
                return Value{s, s == 0 ? "нет" : std::to_string(s) + " с"};
            },
            DeviceEdit([member, list](DeviceOptions& o, const std::string& text) {
                // Off, or a second the page's list offers; also as shown: "нет", "5 с".
                const std::vector<std::uint8_t> offered = list(0, 0).seconds;
                const std::string unit = " с";
                // Accepts "нет", "N с" or a bare "N". "5 с" gives 5, which must be in the offered
                // list unless it is 0.
                const auto n = text == "нет" ? std::optional<long long>(0)
                               : text.ends_with(unit)
                                   ? Number(text.substr(0, text.size() - unit.size()))
                                   : Number(text);
                if (!n ||
                    (*n != 0 && std::find(offered.begin(), offered.end(), *n) == offered.end()))
                    throw Refusal(text, "0 (нет) или " + std::to_string(offered.front()) + ".." +
                                            std::to_string(offered.back()) + " с из списка");
                o.*member = static_cast<std::uint8_t>(*n);
            }));
    };
    flag("device.fix_config", "Зафиксировать конфигурацию", &DeviceOptions::fixConfig);
    timeout("device.line_timeout", "Контроль линии связи", &DeviceOptions::lineTimeout,
            &LineTimeoutList);
    timeout("device.receipt_timeout", "Дезактивация звука предупредительной сигнализации",
            &DeviceOptions::receiptTimeout, &ReceiptTimeoutList);
    flag("device.external_unset_only", "По внешней кнопке - только «СБРОС»",
         &DeviceOptions::extUnsetOnly);
    flag("device.auto_unset", "Автосброс предупредительной / аварийной сигнализации",
         &DeviceOptions::autoUnset);
    flag("device.modbus_master", "Режим Modbus Master", &DeviceOptions::mbusMaster);
    // Read-only: its text comes from the report's "Прочее (блок 0)" line.
    r.Add("device.other", "Прочее (блок 0)", Type::Text,
          ReportText("Конфигурация", "Прочее (блок 0)"));
}

Setter SlaveEdit(std::function<void(slave::SlaveSettings&, const std::string&)> edit) {
    return [edit](Workspace& ws, const std::string& text) {
        slave::SlaveSettings s = slave::ReadSlaveSettings(ws.image);
        edit(s, text);
        slave::StoreSlaveSettings(ws.image, s);
    };
}

void SlaveFields(Registry& r) {
    using slave::ReadSlaveSettings;
    r.Page("ModBus");
    r.Add(
        "slave.address", "Сетевой адрес", Type::Integer,
        [](const Workspace& ws) {
            const int a = ReadSlaveSettings(ws.image).address;
            return Value{a, std::to_string(a)};
        },
        SlaveEdit([](slave::SlaveSettings& s, const std::string& text) {
            // Address 0 and anything above 255 are refused before the narrowing cast.
            s.address = static_cast<std::uint8_t>(InRange(text, 1, 255));
        }));
    r.Add(
        "slave.baud", "Скорость", Type::Integer,
        [](const Workspace& ws) {
            const slave::SlaveSettings s = ReadSlaveSettings(ws.image);
            // A negative speedItem means the stored code is not in LineSpeeds. It is shown by code
            // and has no number.
            if (s.speedItem < 0)
                return Value{std::nullopt, "код " + std::to_string(s.speedCode)};
            const int baud = LineSpeeds[static_cast<std::size_t>(s.speedItem)].baud;
            return Value{baud, std::to_string(baud) + " бод"};
        },
        SlaveEdit([](slave::SlaveSettings& s, const std::string& typed) {
            // As the list shows it too: "19200 бод".
            const std::string unit = " бод";
            // " бод" is stripped only when something comes before it, so "19200 бод" becomes
            // "19200".
            const std::string text = typed.size() > unit.size() && typed.ends_with(unit)
                                         ? typed.substr(0, typed.size() - unit.size())
                                         : typed;
            const auto baud = Number(text);
            // SpeedIndex gives a negative index for a baud rate the list lacks, so that rate is
            // refused like non-numbers.
            const int item = baud ? SpeedIndex(static_cast<int>(*baud)) : -1;
            if (item < 0)
                throw Refusal(text, "одна из скоростей списка");
            s.speedItem = item;
        }));
    r.Add(
        "slave.stop_bits", "Стоп-биты", Type::Integer,
        [](const Workspace& ws) {
            const bool two = ReadSlaveSettings(ws.image).twoStopBits;
            return Value{two ? 2 : 1, slave::StopBitsCaption(two)};
        },
        SlaveEdit([](slave::SlaveSettings& s, const std::string& text) {
            // Accepts 1, 2 or either caption; only 2 selects two stop bits.
            s.twoStopBits = Chosen(text, {{1, slave::StopBitsCaption(false)},
                                          {2, slave::StopBitsCaption(true)}}) == 2;
        }));
    r.Add(
        "slave.parity", "Паритет", Type::Choice,
        [](const Workspace& ws) {
            const slave::SlaveSettings s = ReadSlaveSettings(ws.image);
            // Stored bits that map to no parity are shown as "?" with their code.
            return Value{s.parityBits, s.parity ? ParityCaption(*s.parity)
                                                : "? (код " + std::to_string(s.parityBits) + ")"};
        },
        SlaveEdit([](slave::SlaveSettings& s, const std::string& text) {
            // A parity is accepted by name, caption or bit code; the first match in Parities is
            // stored.
            for (Parity p : Parities)
                if (text == ParityName(p) || text == ParityCaption(p) ||
                    Number(text) == slave::ParityBits(p)) {
                    s.parity = p;
                    return;
                }
            throw Refusal(text, "none, even или odd");
        }));
    r.Add("slave.other", "Прочее (блок 1)", Type::Text, ReportText("ModBus", "Прочее (блок 1)"));
}

void InputFields(Registry& r) {
    r.Page("Входы");
    // Keys and captions count from 1, while arrays are indexed with n - 1.
    for (int n = 1; n <= inputs::InputCount; ++n) {
        const std::string at = "inputs[" + std::to_string(n) + "]";
        r.Add(
            at + ".contact", "Вход " + std::to_string(n), Type::Choice,
            [n](const Workspace& ws) {
                const bool closed = inputs::ReadInputTypes(ws.image).normallyClosed[n - 1];
                return Value{closed ? 1 : 0, inputs::ContactTexts[closed ? 1 : 0]};
            },
            [n](Workspace& ws, const std::string& text) {
                inputs::InputTypes t = inputs::ReadInputTypes(ws.image);
                t.normallyClosed[n - 1] =
                    Chosen(text, {{0, inputs::ContactTexts[0]}, {1, inputs::ContactTexts[1]}}) == 1;
                inputs::StoreInputTypes(ws.image, t);
            });
        // Only the first MarkCount inputs get a NAMUR field.
        if (n > namur::MarkCount)
            continue;
        r.Add(
            at + ".namur", "Вход " + std::to_string(n) + ": NAMUR", Type::Boolean,
            [n](const Workspace& ws) {
                return Boolean(namur::ReadNamurMarks(ws.image).namur[n - 1]);
            },
            [n](Workspace& ws, const std::string& text) {
                namur::NamurMarks m = namur::ReadNamurMarks(ws.image);
                m.namur[n - 1] = Flag(text);
                namur::StoreNamurMarks(ws.image, m);
            });
    }
}

// Empty, "none" or "нет" clears the external input; anything else must be 1..InputCount.
std::optional<int> ExternalInput(const std::string& text) {
    if (text.empty() || text == "none" || text == "нет")
        return std::nullopt;
    return static_cast<int>(InRange(text, 1, inputs::InputCount));
}

void OutputFields(Registry& r) {
    using namespace outputs;
    r.Page("Выходы");
    for (int n = 1; n <= OutputCount; ++n) {
        const std::string at = "outputs[" + std::to_string(n) + "]";
        const std::string caption = "Выход " + std::to_string(n);
        // read copies one output. edit wraps a change into a read-modify-write of all outputs.
        const auto read = [n](const Workspace& ws) { return ReadOutputs(ws.image)[n - 1]; };
        const auto edit = [n](std::function<void(Output&, const std::string&)> change) {
            return [n, change](Workspace& ws, const std::string& text) {
                Outputs all = ReadOutputs(ws.image);
                change(all[n - 1], text);
                StoreOutputs(ws.image, all);
            };
        };
        r.Add(
            at + ".type", caption + ": тип", Type::Choice,
            [read](const Workspace& ws) {
                const OutputType t = read(ws).type;
                // The texts are trimmed for display, and the setter matches the same trimmed
                // texts, so a shown value can be typed back.
                return Value{t, Trimmed(OutputTypeTexts[t])};
            },
            edit([](Output& o, const std::string& text) {
                std::vector<std::pair<long long, std::string>> types;
                for (std::size_t t = 0; t < OutputTypeTexts.size(); ++t)
                    types.emplace_back(static_cast<long long>(t), Trimmed(OutputTypeTexts[t]));
                o.type = static_cast<OutputType>(Chosen(text, types));
            }));
        // Two passes register the receipt and unset fields with the same shape and different
        // members.
        for (const bool receipt : {true, false}) {
            const std::string what = receipt ? "receipt" : "unset";
            const std::string word = receipt ? "квитирование" : "сброс";
            // The page greys the sources an output of its type does not take.
            const auto unlocked = [receipt](const Output& o, const std::string& text) {
                // The lock is checked against the output's current stored type. To enable a
                // source, a new type must be set first.
                if (receipt ? ReceiptLocked(o.type) : UnsetLocked(o.type))
                    throw Refusal(text, std::string("у выхода типа «") +
                                            Trimmed(OutputTypeTexts[o.type]) + "» нет " +
                                            (receipt ? "квитирования" : "сброса"));
            };
            const auto source = [&](const std::string& name, const std::string& shown,
                                    bool Output::*member) {
                r.Add(
                    at + "." + what + "_" + name, caption + ": " + word + ", " + shown,
                    Type::Boolean,
                    [read, member](const Workspace& ws) { return Boolean(read(ws).*member); },
                    edit([unlocked, member](Output& o, const std::string& text) {
                        unlocked(o, text);
                        o.*member = Flag(text);
                    }));
            };
            source("panel", "панель",
                   receipt ? &Output::receiptFromPanel : &Output::unsetFromPanel);
            source("modbus", "ModBus",
                   receipt ? &Output::receiptOverModbus : &Output::unsetOverModbus);
            r.Add(
                at + "." + what + "_input", caption + ": " + word + ", внешн.", Type::Integer,
                [read, receipt](const Workspace& ws) {
                    const Output o = read(ws);
                    const std::optional<int> input = receipt ? o.receiptInput : o.unsetInput;
                    const std::uint8_t stored = receipt ? o.receiptByte : o.unsetByte;
                    if (input)
                        return Value{*input, std::to_string(*input)};
                    // A stored 255 is shown as "—". Any other byte without an input is shown with
                    // its code.
                    return Value{std::nullopt,
                                 stored == 255 ? "—" : "— (код " + std::to_string(stored) + ")"};
                },
                [n, receipt, unlocked, read](Workspace& ws, const std::string& text) {
                    unlocked(read(ws), text);
                    SetExternalInput(ws.image, n, receipt, ExternalInput(text));
                },
                [](const Value& v) { return v.number ? std::to_string(*v.number) : "none"; });
        }
        // Read-only: it only shows the stored panel bits.
        r.Add("outputs[" + std::to_string(n) + "].panel_bits", caption + ": биты 6–7",
              Type::Integer, [read](const Workspace& ws) {
                  const int bits = read(ws).panelBits;
                  return Value{bits, std::to_string(bits)};
              });
    }
}

void StructureFields(Registry& r) {
    using namespace structure;
    r.Page("Структура");
    for (int i = 1; i <= InputCount; ++i) {
        const std::string at = "inputs[" + std::to_string(i) + "]";
        const std::string caption = "Вход " + std::to_string(i);
        r.Add(
            at + ".relays", caption + ": выходы", Type::Text,
            [i](const Workspace& ws) {
                const InputRoute route = ReadStructure(ws.image)[i - 1];
                std::string relays;
                // Relays are listed 1-based and joined by commas, for example "1,3". No relay
                // gives "".
                for (int k = 1; k <= RelayCount; ++k)
                    if (route.relays[k - 1])
                        relays += (relays.empty() ? "" : ",") + std::to_string(k);
                return Value{std::nullopt, relays};
            },
            [i](Workspace& ws, const std::string& text) {
                // A list such as "1,3"; empty for none.
                std::bitset<RelayCount> wanted;
                std::size_t from = 0;
                // Each comma-separated item must be 1..RelayCount, and a repeated item sets the
                // same bit again. A trailing comma ends the loop ("1," gives relay 1). An empty
                // item elsewhere, as in ",1", fails InRange.
                while (from < text.size()) {
                    const std::size_t comma = std::min(text.find(',', from), text.size());
                    wanted.set(static_cast<std::size_t>(
                        InRange(text.substr(from, comma - from), 1, RelayCount) - 1));
                    from = comma + 1;
                }
                // Only this input's relays are replaced; its assignment stays as read.
                Structure routes = ReadStructure(ws.image);
                routes[i - 1].relays = wanted;
                StoreStructure(ws.image, routes);
            });
        r.Add(
            at + ".assignment", caption + ": назначение", Type::Choice,
            [i](const Workspace& ws) {
                const InputRoute route = ReadStructure(ws.image)[i - 1];
                // A kind with a number shows it, as in "<caption> 3". A no-assign code that isn't
                // the usual one shows the code.
                std::string shown = Trimmed(AssignKindTable[route.kind].caption);
                if (route.kind != NoAssign)
                    shown += " " + std::to_string(route.number);
                else if (route.code != CodeOf(NoAssign, 0))
                    shown += " (код " + std::to_string(route.code) + ")";
                return Value{route.code, shown};
            },
            [i](Workspace& ws, const std::string& text) {
                // The grid offers a window or none: "window:N" or "none".
                if (text == "none" || text == "нет") {
                    SetAssignment(ws.image, i, NoAssign, 0);
                    return;
                }
                // rfind at 0 is a prefix test. "window:5" gives 5, which is then checked against
                // the range of Window.
                if (text.rfind("window:", 0) != 0)
                    throw Refusal(text, "window:N или none");
                const NumberRange range = RangeOf(Window);
                const auto n = Number(text.substr(7));
                if (!n || *n < range.first || *n > range.last)
                    throw Refusal(text, Trimmed(range.message));
                SetAssignment(ws.image, i, Window, static_cast<int>(*n));
            },
            [](const Value& v) {
                // A missing number is treated as 255 and mapped to "none", "window:N" or the bare
                // code.
                const auto code = static_cast<std::uint8_t>(v.number.value_or(255));
                if (code == CodeOf(NoAssign, 0))
                    return std::string("none");
                if (KindOfCode(code) == Window)
                    return "window:" + std::to_string(NumberOfCode(code));
                return std::to_string(code); // a code no kind has, kept as it is
            });
    }
}

void SignallingFields(Registry& r) {
    using namespace signalling;
    r.Page("Сигнализация");
    for (int k = 1; k <= WindowCount; ++k)
        r.Add(
            "windows[" + std::to_string(k) + "].kind", "Окно " + std::to_string(k), Type::Choice,
            [k](const Workspace& ws) {
                // A kind beyond SignalKindTable is shown by code, with its number kept.
                const std::uint8_t kind = ReadSignalKinds(ws.image).kind[k - 1];
                return Value{kind, kind < SignalKindTable.size()
                                       ? SignalKindTable[kind].windowMenuText
                                       : "код " + std::to_string(kind)};
            },
            [k](Workspace& ws, const std::string& text) {
                std::vector<std::pair<long long, std::string>> kinds;
                for (std::size_t c = 0; c < SignalKindTable.size(); ++c)
                    kinds.emplace_back(static_cast<long long>(c),
                                       SignalKindTable[c].windowMenuText);
                SignalKinds all = ReadSignalKinds(ws.image);
                all.kind[k - 1] = static_cast<std::uint8_t>(Chosen(text, kinds));
                StoreSignalKinds(ws.image, all);
            });
}

} // namespace

const std::vector<Field>& AllFields() {
    // Built on the first call only. The order of the six groups is the order of the fields and
    // their pages.
    static const std::vector<Field> all = [] {
        Registry r;
        DeviceFields(r);
        SlaveFields(r);
        InputFields(r);
        OutputFields(r);
        StructureFields(r);
        SignallingFields(r);
        return r.Take();
    }();
    return all;
}

// Built anew from the report on each call. These fields have no setter.
std::vector<Field> ExternalNetFields(const Workspace& ws) {
    // The report's names, each to its key: "Запрос 3" is external.requests[3].
    static const std::vector<std::pair<std::string, std::string>> names{
        {"Запросы", "external.requests"},      {"Записи квитирования", "external.receipts"},
        {"Записи сброса", "external.unsets"},  {"Запрос", "external.requests"},
        {"Квитирование", "external.receipts"}, {"Сброс", "external.unsets"}};
    std::vector<Field> out;
    for (const ReportField& f : DescribeConfiguration(ws.image, ws.DeviceFamily)) {
        if (f.page != "Внешняя сеть")
            continue;
        std::string key;
        // "Запросы" gives external.requests.count, and "Запросы: предупреждение" gives
        // .count_warning. "Запрос 3" gives external.requests[3], and "Запрос 3 x" gives
        // external.requests[3].unused. A name matching no entry keeps an empty key.
        for (const auto& [name, base] : names) {
            if (f.name == name) {
                key = base + ".count";
            } else if (f.name == name + ": предупреждение") {
                key = base + ".count_warning";
            } else if (f.name.rfind(name + " ", 0) == 0) {
                const std::string rest = f.name.substr(name.size() + 1);
                const std::size_t space = rest.find(' ');
                key = base + "[" + rest.substr(0, space) + "]" +
                      (space == std::string::npos ? "" : ".unused");
            }
            if (!key.empty())
                break;
        }
        const auto n = Number(f.value);
        // Only keys ending in ".count" are integers. ".count_warning" stays text.
        const bool count = key.size() > 6 && key.compare(key.size() - 6, 6, ".count") == 0;
        out.push_back(
            {key,
             f.page,
             f.name,
             count ? Type::Integer : Type::Text,
             [value = Value{count ? n : std::nullopt, f.value}](const Workspace&) { return value; },
             {}});
    }
    return out;
}

// Gives the text a setter would accept, so a value can be read and typed back. A boolean gives
// "true"/"false", text is returned as is, and numbers give their digits or "" when there is none.
std::string SettableText(const Field& f, const Workspace& ws) {
    const Value v = f.get(ws);
    if (f.settable)
        return f.settable(v);
    switch (f.type) {
    case Type::Boolean:
        return v.number.value_or(0) != 0 ? "true" : "false";
    case Type::Text:
        return v.text;
    case Type::Integer:
    case Type::Choice:
        break;
    }
    return v.number ? std::to_string(*v.number) : "";
}

// The external fields are rebuilt for each lookup, and a copy of the match is returned.
std::optional<Field> FieldOf(const std::string& key, const Workspace& ws) {
    if (const Field* f = FindField(key))
        return *f;
    for (Field& f : ExternalNetFields(ws))
        if (f.key == key)
            return f;
    return std::nullopt;
}

// The returned pointer points into the static list, so it stays valid for the whole run.
const Field* FindField(const std::string& key) {
    for (const Field& f : AllFields())
        if (f.key == key)
            return &f;
    return nullptr;
}

} // namespace kev::fields
