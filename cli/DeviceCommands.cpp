/*
 * Runs kevcfg's commands that talk to a panel: info, read, write, diff, apply and activate. Each
 * builds a Session, whose constructor checks port, address, speed, stop bits and parity from the
 * options, and scopes every exchange with a DisconnectGuard. Reads and writes go through the
 * transfer functions with per-block progress on stderr; diff and the write's dry run read the
 * panel and compare it with a file.
 */
#include "cli/DeviceCommands.h"

#include "base/Interruption.h"
#include "base/LineSpeeds.h"
#include "cli/DifferenceOutput.h"
#include "cli/FileCommands.h"
#include "cli/Json.h"
#include "config/BoardVariants.h"
#include "config/ConfigFields.h"
#include "config/ConfigFile.h"
#include "config/DeviceTransfer.h"
#include "config/NewConfiguration.h"
#include "config/ServiceCommands.h"
#include "link/PanelConnection.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>

namespace kev::cli {

// Maps each link option to whether it takes a value; -v and -q are bare flags. The map is built
// once, on the first call.
const std::map<std::string, bool>& LinkOptions() {
    static const std::map<std::string, bool> options{
        {"--port", true},   {"--address", true}, {"--baud", true}, {"--stop-bits", true},
        {"--parity", true}, {"-v", false},       {"-q", false}};
    return options;
}

std::string LinkOptionsUsage() {
    // Joins the speeds from LineSpeeds with commas and ' или ' before the last, e.g. '9600, 14400,
    // …, 57600 или 115200'; the default shown is the first entry.
    std::string speeds;
    for (std::size_t i = 0; i < LineSpeeds.size(); ++i)
        speeds += (i == 0                       ? ""
                   : i + 1 == LineSpeeds.size() ? " или "
                                                : ", ") +
                  std::to_string(LineSpeeds[i].baud);
    return "Связь:\n"
           "  --port NAME|PATH     порт (обязательно): имя из kevcfg ports или полный путь;\n"
           "                       линия за сервером: tcp://УЗЕЛ:ПОРТ, rfc2217://УЗЕЛ:ПОРТ\n"
           "  --address N          адрес панели, 1..255 (1)\n"
           "  --baud N             " +
           speeds + " (" + std::to_string(LineSpeeds[0].baud) +
           ")\n"
           "  --stop-bits 1|2      стоп-биты (2)\n"
           "  --parity none|even|odd  паритет (none)\n"
           "  -v                   тексты состояния связи и каждый кадр в stderr\n"
           "  -q                   без хода работы в stderr\n";
}

namespace {

// Only 1 to 9 decimal digits pass, so stoi cannot overflow (999999999 fits an int); a sign, a
// space or an empty value gives a usage error naming the option.
int Number(const Args& a, const std::string& option, const std::string& fallback) {
    const std::string text = a.Value(option, fallback);
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("неверное значение " + option + ": «" + text + "»");
    return std::stoi(text);
}

// The link, its settings from the command line, and the address.
struct Session {
    // Members are built in declaration order (link, connection, address), so link exists before
    // connection is handed it; AddressText's check throws before address is parsed.
    Session(const Args& a, std::ostream& err, const DeviceRunOptions& o)
        : link({}, o.receiveWait), connection(link, Settings(a), AddressText(a)),
          address(std::stoi(AddressText(a))) {
        // With -v, status texts and every frame (-> sent, <- received, in hex) go to err, which
        // the lambdas hold by reference, so err must outlive the Session.
        if (a.Has("-v")) {
            link.SetStatus([&err](const std::string& text) { err << "линия: " << text << "\n"; });
            link.SetTrace([&err](bool sent, std::span<const std::uint8_t> frame) {
                err << (sent ? "-> " : "<- ") << HexBytes(frame) << "\n";
            });
        }
    }

    static std::string AddressText(const Args& a) {
        const int address = Number(a, "--address", "1");
        if (address < 1 || address > 255)
            throw UsageError("адрес должен быть от 1 до 255");
        // The text goes on as typed: '007' passes the check as 7 and is handed on as '007'.
        return a.Value("--address", "1");
    }

    static LinkSettings Settings(const Args& a) {
        LinkSettings s;
        s.port = a.Value("--port");
        // '--port=' stores an empty value, which is refused like a missing option.
        if (!a.Has("--port") || s.port.empty())
            throw UsageError("нужен параметр --port NAME");
        s.baudRate = Number(a, "--baud", std::to_string(LineSpeeds[0].baud));
        // Only listed speeds pass: 9600 is found, while 4800 gets SpeedIndex's -1.
        if (SpeedIndex(s.baudRate) < 0)
            throw UsageError("неверная скорость --baud: «" + a.Value("--baud") + "»");
        // Defaults are two stop bits and no parity, as the usage text states.
        const std::string stop = a.Value("--stop-bits", "2");
        if (stop != "1" && stop != "2")
            throw UsageError("--stop-bits: 1 или 2");
        s.stopBits = stop == "1" ? OneStopBit : TwoStopBits;
        const std::optional<Parity> parity = ParityNamed(a.Value("--parity", "none"));
        if (!parity)
            throw UsageError("--parity: none, even или odd");
        s.parity = *parity;
        return s;
    }

    TModbus link;
    FixedConnection connection;
    int address;
};

// Each block's place on stderr, unless -q silences it.
transfer::Progress ProgressTo(const Args& a, std::ostream& err, const std::string& what = "блок") {
    // With -q each block's report is dropped; otherwise a call prints e.g. 'блок 3 из 7', ignoring
    // the third argument.
    if (a.Has("-q"))
        return [](int, int, int) {};
    return [&err, what](int position, int count, int) {
        err << what << " " << position << " из " << count << "\n";
    };
}

} // namespace

int InfoCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o) {
    Need(a, 0);
    Session s(a, err, o);
    DisconnectGuard closing(s.connection);
    const service::DeviceInfo info = service::ReadDeviceInformation(s.connection, s.address);
    // Plain text by default; with --json, one object whose family, firmware and board each carry a
    // raw value and its text.
    if (!a.Has("--json")) {
        out << service::InfoText(info) << "\n";
        return 0;
    }
    out << "{\"schema\": " << fields::SchemaVersion << ", \"address\": " << s.address
        << ", \"family\": {\"value\": " << info.family
        << ", \"text\": " << JsonString(FamilyName(info.family))
        << "}, \"firmware\": {\"major\": " << info.firmwareMajor
        << ", \"minor\": " << info.firmwareMinor << ", \"text\": "
        << JsonString(service::FirmwareText(info.firmwareMajor, info.firmwareMinor))
        << "}, \"board\": {\"value\": " << int{info.board}
        << ", \"text\": " << JsonString(service::BoardText(info.board)) << "}}\n";
    return 0;
}

int ReadCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o) {
    Need(a, 0);
    // --output is required; the '-' stream is exempt from the writability check.
    const std::string output = a.Value("--output");
    if (output.empty())
        throw UsageError("нужен параметр --output FILE");
    // A FIFO, a device or a link to nothing is refused before the panel is read.
    if (!IsStandardStream(output))
        file::WritableTarget(output);
    Session s(a, err, o);
    // The new configuration's image is the read's base, so what the panel does not send is filled
    // from it.
    Workspace ws;
    NewConfiguration(ws);
    {
        DisconnectGuard closing(s.connection);
        const transfer::ReadResult read = transfer::ReadConfiguration(
            s.connection, s.address, a.Has("--namur"), ws.image, ProgressTo(a, err));
        ws.image = read.image;
        ws.DeviceFamily = read.family;
    }
    // Only a whole read is saved, and the file appears only once it is complete.
    ThrowIfInterrupted(); // a read asked to stop leaves no file
    SaveTo(ws, output, out);
    return 0;
}

// The panel as read, with what a transfer does not move taken from base, and
// what a write of base would change there. Both are read as the panel's
// family: a write never changes what the panel is.
std::vector<Difference> PanelAgainst(const Args& a, Session& s, const file::OpenedFile& base,
                                     std::ostream& err) {
    const bool namur = a.Has("--namur");
    DisconnectGuard closing(s.connection);
    const transfer::ReadResult panel =
        transfer::ReadConfiguration(s.connection, s.address, namur, base.image, ProgressTo(a, err));
    return CompareConfigurations(panel.image, panel.family, base.image, panel.family);
}

int WriteCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o) {
    Need(a, 1);
    // A dry run only reads, so asking it to apply or verify is a usage error rather than being
    // ignored.
    if (a.Has("--dry-run") && (a.Has("--apply") || a.Has("--verify")))
        throw UsageError("--dry-run ничего не записывает: без --apply и --verify");
    // The link options are checked before the file is opened.
    Session s(a, err, o);
    // A file the window would refuse never reaches the port.
    const file::OpenedFile opened = OpenForReading(a.positional[0], o);
    // The dry run reads the panel, prints what a write would change and exits with
    // DifferenceStatus; nothing is written.
    if (a.Has("--dry-run")) {
        const auto differences = PanelAgainst(a, s, opened, err);
        PrintDifferences(differences, a.Has("--json"), "Панель уже хранит эту конфигурацию", out);
        return DifferenceStatus(differences);
    }
    try {
        DisconnectGuard closing(s.connection);
        // verify stays empty without --verify; when set, its reports read 'проверка: блок N из M'.
        std::optional<transfer::Progress> verify;
        if (a.Has("--verify"))
            verify = ProgressTo(a, err, "проверка: блок");
        transfer::WriteConfiguration(s.connection, s.address, a.Has("--namur"), opened.image,
                                     ProgressTo(a, err), {}, verify);
    } catch (const transfer::NotHeld& e) {
        err << WithFullStop(e.what()) << "\n";
        PrintDifferences(e.Differences(), false, "", err);
        return 1; // and no apply
    }
    // Apply is a separate guarded exchange, reached only when the write and its verification threw
    // nothing.
    if (a.Has("--apply")) {
        DisconnectGuard closing(s.connection);
        transfer::ApplyConfiguration(s.connection, s.address);
    }
    return 0;
}

int DiffCommand(const Args& a, std::ostream& out, std::ostream& err, const DeviceRunOptions& o) {
    const bool json = a.Has("--json");
    // Two files without --port compare file with file; a file with --port compares the panel
    // (before) with the file (after).
    if (a.positional.size() == 2 && !a.Has("--port")) {
        const file::OpenedFile before = OpenForReading(a.positional[0], o);
        const file::OpenedFile after = OpenForReading(a.positional[1], o);
        const auto differences =
            CompareConfigurations(before.image, before.family, after.image, after.family);
        PrintDifferences(differences, json, "", out);
        return DifferenceStatus(differences);
    }
    // Any other mix, such as two files with --port or one file without it, is a usage error.
    if (a.positional.size() != 1 || !a.Has("--port"))
        throw UsageError("нужны два файла или файл и --port NAME");
    Session s(a, err, o);
    const file::OpenedFile file = OpenForReading(a.positional[0], o);
    const auto differences = PanelAgainst(a, s, file, err);
    PrintDifferences(differences, json, "", out);
    return DifferenceStatus(differences);
}

int ApplyCommand(const Args& a, std::ostream& err, const DeviceRunOptions& o) {
    Need(a, 0);
    Session s(a, err, o);
    DisconnectGuard closing(s.connection);
    transfer::ApplyConfiguration(s.connection, s.address);
    return 0;
}

int ActivateCommand(const Args& a, std::ostream& err, const DeviceRunOptions& o) {
    Need(a, 0);
    // CodeOfVariant maps the --board name to a code; when it finds none, the error lists every
    // name in BoardVariantCodes, comma-separated.
    const auto code = board::CodeOfVariant(a.Value("--board"));
    if (!code) {
        std::string names;
        for (const auto& v : board::BoardVariantCodes)
            names += (names.empty() ? "" : ", ") + std::string(v.name);
        throw UsageError("--board: один из " + names);
    }
    Session s(a, err, o);
    DisconnectGuard closing(s.connection);
    service::ActivateBoard(s.connection, s.address, *code);
    return 0;
}

} // namespace kev::cli
