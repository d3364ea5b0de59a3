/*
 * Implements kevcfg scan. The command-line options are checked and turned into ScanSettings.
 * ScanBus then walks the addresses, speeds and parities, and two callbacks report progress to err
 * and each answering device to out, as a text line or a JSON array element. The JSON envelope is
 * opened before the scan and closed either on success or on a UserError. The exit status is 0 only
 * when at least one answer came from a recognised panel family.
 */
#include "cli/ScanCommand.h"

#include "base/Families.h"
#include "base/LineSpeeds.h"
#include "base/UserError.h"
#include "cli/Json.h"
#include "config/ConfigFields.h"
#include "config/ServiceCommands.h"
#include "link/BusScan.h"

#include <cstdio>
#include <ostream>

namespace kev::cli {

// A function-local static, so the table exists on its first call even when another unit's static
// initialisation makes that call.
const std::map<std::string, bool>& ScanOptions() {
    static const std::map<std::string, bool> options{
        {"--port", true}, {"--from", true},   {"--to", true},
        {"--baud", true}, {"--parity", true}, {"--stop-bits", true},
        {"--wait", true}, {"--json", false},  {"-q", false}};
    return options;
}

const char* const ScanUsage =
    "Использование: kevcfg scan --port NAME [--from N] [--to M] [--baud N|all]\n"
    "                           [--parity none|even|odd|all] [--stop-bits 1|2] [--wait MS] "
    "[--json] [-q]\n"
    "Ищет панели на линии: спрашивает идентификацию по каждому адресу от N до M (1..247),\n"
    "на каждой заданной скорости (all - все) и с каждым паритетом (all - все три), ожидая\n"
    "ответа столько, сколько нужно панели на этой скорости (--wait задаёт ожидание в мс).\n"
    "По строке на найденное устройство; ход поиска в stderr. Код 0, если найдена хотя бы\n"
    "одна панель КЕВ, 1, если ни одной.\n";

namespace {

// Returns fallback when the option is absent. Otherwise it accepts only 1 to 5 decimal digits,
// which keeps std::stoi within int (99999 at most), and then checks the range: for example, --wait
// 6000 against 1..5000 is a usage error.
int Bounded(const Args& a, const std::string& option, int fallback, int low, int high) {
    if (!a.Has(option))
        return fallback;
    const std::string text = a.Value(option);
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("неверное значение " + option + ": «" + text + "»");
    const int value = std::stoi(text);
    if (value < low || value > high)
        throw UsageError(option + ": от " + std::to_string(low) + " до " + std::to_string(high));
    return value;
}

ScanSettings SettingsOf(const Args& a) {
    ScanSettings s;
    s.port = a.Value("--port");
    if (s.port.empty())
        throw UsageError("нужен параметр --port NAME");
    // Addresses accept up to 255, though the default range stops at 247.
    s.firstAddress = Bounded(a, "--from", 1, 1, 255);
    s.lastAddress = Bounded(a, "--to", 247, 1, 255);
    if (s.firstAddress > s.lastAddress)
        throw UsageError("--from больше --to");
    // The default speed is the first entry of LineSpeeds; "all" takes every entry in table order.
    const int defaultBaud = LineSpeeds[0].baud;
    const std::string baud = a.Value("--baud", std::to_string(defaultBaud));
    s.bauds.clear();
    if (baud == "all") {
        for (const LineSpeed& speed : LineSpeeds)
            s.bauds.push_back(speed.baud);
    } else {
        // Bounded caps the value at the last table speed; SpeedIndex then rejects any number that
        // is not itself a table speed.
        const int value = Bounded(a, "--baud", defaultBaud, 1, LineSpeeds.back().baud);
        if (SpeedIndex(value) < 0)
            throw UsageError("неверная скорость --baud: «" + baud + "»");
        s.bauds.push_back(value);
    }
    const std::string parity = a.Value("--parity", "none");
    const std::optional<Parity> one = ParityNamed(parity);
    if (!one && parity != "all")
        throw UsageError("--parity: none, even, odd или all");
    // "all" takes every entry of Parities; a named parity gives a list of one.
    s.parities =
        one ? std::vector<Parity>{*one} : std::vector<Parity>(Parities.begin(), Parities.end());
    const std::string stop = a.Value("--stop-bits", "2");
    if (stop != "1" && stop != "2")
        throw UsageError("--stop-bits: 1 или 2");
    s.stopBits = stop == "1" ? OneStopBit : TwoStopBits;
    // Without --wait, s.wait keeps ScanSettings' own default.
    if (a.Has("--wait"))
        s.wait = std::chrono::milliseconds(Bounded(a, "--wait", 0, 1, 5000));
    return s;
}

std::string Hex2(unsigned value) {
    char text[8];
    // Masking to the low byte keeps the output to two hex digits: 0x1A5 prints as 0xA5.
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

// The device in the words of `kevcfg info`.
std::string Line(const FoundPanel& p) {
    std::string line = "адрес " + std::to_string(p.address) + ", " + std::to_string(p.baud) +
                       " бод, паритет " + ParityName(p.parity) + ", стоп-биты " +
                       (p.stopBits == OneStopBit ? "1" : "2") + ": ";
    // A negative family marks a device not recognised as a KEV panel. Its identification bytes are
    // listed in hex without the 0x prefix, for example "01 0A".
    if (p.family < 0) {
        std::string id;
        for (std::uint8_t b : p.identification)
            id += (id.empty() ? "" : " ") + Hex2(b).substr(2);
        return line + "не панель КЕВ (идентификация " + id + ")";
    }
    line += "Тип прибора: " + FamilyName(p.family);
    if (!p.deviceInfo)
        return line + ", нет информации об устройстве";
    return line + ", Firmware version: " + service::FirmwareText(p.firmwareMajor, p.firmwareMinor) +
           ", Hardware revision: " + service::BoardText(p.board);
}

// A choice as its code and its text, as show --json gives one.
std::string Choice(const std::string& code, const std::string& text) {
    return "{\"value\": " + code + ", \"text\": " + JsonString(text) + "}";
}

// Carries the same facts as Line, but the identification bytes are decimal numbers in an array,
// and an unrecognised family is null.
std::string Json(const FoundPanel& p) {
    std::string id;
    for (std::uint8_t b : p.identification)
        id += (id.empty() ? "" : ", ") + std::to_string(b);
    std::string j =
        "{\"address\": " + std::to_string(p.address) + ", \"baud\": " + std::to_string(p.baud) +
        ", \"parity\": " + Choice(JsonString(ParityName(p.parity)), ParityCaption(p.parity)) +
        ", \"stop_bits\": " + (p.stopBits == OneStopBit ? "1" : "2") + ", \"family\": " +
        (p.family < 0 ? std::string("null")
                      : Choice(std::to_string(p.family), FamilyName(p.family))) +
        ", \"identification\": [" + id + "]";
    if (p.deviceInfo)
        j += ", \"firmware\": {\"major\": " + std::to_string(p.firmwareMajor) +
             ", \"minor\": " + std::to_string(p.firmwareMinor) +
             ", \"text\": " + JsonString(service::FirmwareText(p.firmwareMajor, p.firmwareMinor)) +
             "}, \"board\": " + Choice(std::to_string(p.board), service::BoardText(p.board));
    return j + "}";
}

} // namespace

int ScanCommand(const Args& a, std::ostream& out, std::ostream& err) {
    Need(a, 0);
    const ScanSettings settings = SettingsOf(a);
    const bool json = a.Has("--json");
    TModbus link;
    // lastParity starts empty, so it differs from any parity and the first progress call with
    // addresses still left always prints a header.
    int lastBaud = 0;
    std::optional<Parity> lastParity;
    int ours = 0;
    bool first = true;
    if (json)
        out << "{\"schema\": " << fields::SchemaVersion << ", \"panels\": [";
    // A scan cut short still leaves well-formed JSON of what it found.
    const auto closeJson = [&] {
        if (json)
            out << (first ? "]}\n" : "\n]}\n");
    };
    try {
        ScanBus(
            link, settings,
            [&](const ScanProgress& p) {
                // A header goes to err only when the speed or parity has changed since the last
                // header, so one line announces each pass over the addresses. -q silences the
                // headers, and a call whose done is not below total prints nothing.
                if (!a.Has("-q") && p.done < p.total &&
                    (p.baud != lastBaud || p.parity != lastParity)) {
                    err << "поиск: " << p.baud << " бод, паритет " << ParityName(p.parity)
                        << ", адреса " << settings.firstAddress << ".." << settings.lastAddress
                        << "\n";
                    lastBaud = p.baud;
                    lastParity = p.parity;
                }
                return true;
            },
            [&](const FoundPanel& p) {
                // ours counts only recognised panels; answers from other devices are printed but
                // do not make the status 0.
                ours += p.family >= 0;
                if (json) {
                    out << (first ? "\n  " : ",\n  ") << Json(p);
                    first = false;
                } else {
                    out << Line(p) << "\n";
                }
                // Each find is flushed at once, so a reader of out sees it during a long scan.
                out.flush();
            });
    } catch (const UserError&) {
        closeJson();
        throw;
    }
    closeJson();
    if (ours > 0)
        return 0;
    // When no recognised panel answered, the port, address range and speeds searched go to err,
    // and the exit status is 1.
    std::string speeds;
    for (int baud : settings.bauds)
        speeds += (speeds.empty() ? "" : ", ") + std::to_string(baud);
    err << "Панели не найдены: порт " << settings.port << ", адреса " << settings.firstAddress
        << ".." << settings.lastAddress << ", " << speeds << " бод.\n";
    return 1;
}

} // namespace kev::cli
