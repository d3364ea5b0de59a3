/*
 * Turns the simulator's command-line words into one SimOptions, describing either a single panel's
 * state and fault plan or a bus of panels. SplitCommandLine first splits the words, using a lookup
 * that says which names take a value, and each option is then applied in order. Some steps wait
 * until every word is read: the gap is copied into every fault rule and the image file replaces
 * the factory image. Each bus panel then receives a copy of the shared state and plan, keeping its
 * own address and family, so the position of an option on the line does not change its effect.
 */
#include "sim/SimOptions.h"

#include "base/CommandLine.h"
#include "base/LineSpeeds.h"
#include "config/CheckWords.h"
#include "config/ConfigFile.h"
#include "config/NewConfiguration.h"

#include <algorithm>
#include <charconv>

namespace kev::sim {

// Shown for --help; defaults are given in parentheses after each option.
const char* const SimUsage =
    "Использование: kev-panel-sim [ПАРАМЕТРЫ]\n"
    "Имитатор панели КЕВ на псевдотерминале. Первая строка вывода - имя порта\n"
    "(например pts/3); порт открывается как /dev/ и имя. Работает до SIGINT или SIGTERM.\n"
    "\n"
    "  --address N            адрес панели, 1..255 (1)\n"
    "  --family 07|09         семейство панели (07)\n"
    "  --firmware MAJOR.MINOR версия ПО панели (1.7)\n"
    "  --board CODE           тип платы, например 0x01 или 0xFF для неопределённой (0x01)\n"
    "  --image FILE.cfg       блоки панели из файла конфигурации\n"
    "  --busy-polls N         после каждой записи N опросов готовности отвечать\n"
    "                         исключением 0x8E (-1: всегда)\n"
    "  --apply-answer N       байт 2 ответа на команду применения (0)\n"
    "  --no-reply KIND[:B]    не отвечать на запрос KIND (для read и write - блока B)\n"
    "  --cut-short KIND[:B]   отвечать без последнего байта\n"
    "  --bad-crc KIND[:B]     отвечать с испорченной CRC\n"
    "  --refuse KIND[:B]      отвечать исключением Modbus (код 01)\n"
    "  --other-address KIND[:B]  отвечать с адресом другого устройства\n"
    "  --stray KIND[:B]       посылать перед ответом посторонние байты\n"
    "  --split KIND[:B]       посылать ответ тремя частями\n"
    "  --echo KIND[:B]        возвращать сначала сам запрос, как адаптер с эхом\n"
    "  --hang-up KIND[:B]     закрыть линию вместо ответа на запрос KIND\n"
    "  --gap MS               пауза перед ответом после посторонних байтов или эха\n"
    "                         и между частями (0)\n"
    "  --hang-up-at B         закрыть линию на первом запросе блока B\n"
    "  --silent-from B        замолчать с первого запроса блока B\n"
    "  --ignore-writes B      подтверждать запись блока B, не сохраняя её\n"
    "  --panel ADDR[:FAMILY[:SPEED[:PARITY]]]\n"
    "                         панель на общей линии, параметр повторяется: адрес,\n"
    "                         семейство 07|09 или другое число для чужого устройства (07),\n"
    "                         скорость 9600, 14400, 19200, 28800, 38400, 57600\n"
    "                         или 115200 (9600), чётность none|even|odd (none);\n"
    "                         панель отвечает только на своей скорости, чётность\n"
    "                         псевдотерминал не передаёт. Остальные параметры,\n"
    "                         кроме --address и --family, относятся ко всем панелям\n"
    "  --wire                 задерживать ответ на время передачи запроса и ответа\n"
    "                         по настоящей линии на установленной скорости\n"
    "  -v                     каждый кадр в шестнадцатеричном виде в stderr\n"
    "  -V, --version          версия программы\n"
    "\n"
    "KIND: id, poll, info, read, write, apply, service.\n";

namespace {

// Accepts decimal, or hex after a 0x or 0X prefix, and the whole text must parse. "0x1F" gives 31,
// while "12a", "0x", an empty text or anything outside low..high is rejected. The message quotes
// the text as typed, prefix included.
int Number(const std::string& option, const std::string& text, int low, int high) {
    int base = 10;
    std::string digits = text;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
        base = 16;
        digits = digits.substr(2);
    }
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        throw SimUsageError("неверное значение " + option + ": «" + text + "»");
    return value;
}

// The text before the first colon names the request kind, and a block after the colon is allowed
// only for read and write. For example, "write:2" gives a WriteBlock rule for block 2, "poll:2" is
// refused, and plain "read" matches any block.
FaultRule Rule(Fault fault, const std::string& option, const std::string& text) {
    const std::size_t colon = text.find(':');
    const auto kind = RequestKindOf(text.substr(0, colon));
    if (!kind)
        throw SimUsageError("неверный вид запроса " + option + ": «" + text + "»");
    // The gap stays zero here; ParseSimOptions sets it on every rule once all options are read.
    FaultRule rule{fault, *kind, -1};
    if (colon != std::string::npos) {
        if (*kind != RequestKind::ReadBlock && *kind != RequestKind::WriteBlock)
            throw SimUsageError("номер блока есть только у read и write: «" + text + "»");
        rule.block = Number(option, text.substr(colon + 1), 0, BlockCount - 1);
    }
    return rule;
}

// ADDR[:FAMILY[:SPEED[:PARITY]]]; the rest of the panel's state comes later.
BusPanel BusPanelOf(const std::string& text) {
    std::vector<std::string> fields;
    // Splits at every colon, so empty fields survive: "5::19200" has an empty family field, which
    // Number then rejects.
    for (std::size_t from = 0;;) {
        const std::size_t colon = text.find(':', from);
        fields.push_back(text.substr(from, colon - from));
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    const auto bad = [&text] { return SimUsageError("неверное значение --panel: «" + text + "»"); };
    // A failure in any field is reported as one message quoting the whole --panel text.
    const auto number = [&](const std::string& field, int low, int high) {
        try {
            return Number("--panel", field, low, high);
        } catch (const SimUsageError&) {
            throw bad();
        }
    };
    if (fields.size() > 4)
        throw bad();
    BusPanel panel;
    panel.state.address = number(fields[0], 1, 255);
    if (fields.size() > 1) {
        const int family = number(fields[1], 0, 255);
        // The family is numeric here, so "07" and "7" both give Family07; any other value in
        // 0..255 makes a device of another kind.
        panel.state.family = family == 7 ? Family07 : family == 9 ? Family09 : OtherFamily;
    }
    if (fields.size() > 2) {
        // The speed must be one that SpeedIndex knows, not merely a number in range.
        panel.baud = number(fields[2], 1, 1000000);
        if (SpeedIndex(panel.baud) < 0)
            throw bad();
    }
    if (fields.size() > 3) {
        const std::optional<Parity> parity = ParityNamed(fields[3]);
        if (!parity)
            throw bad();
        panel.parity = *parity;
    }
    return panel;
}

} // namespace

// The panel's default blocks: a new configuration, with its check-word places filled by
// PutCheckWords once it is built.
ConfigImage FactoryImage() {
    Workspace ws;
    NewConfiguration(ws);
    PutCheckWords(ws.image);
    return ws.image;
}

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    o.state.image = FactoryImage();
    bool familyGiven = false;
    bool addressGiven = false;
    std::string imageFile;
    std::chrono::milliseconds gap{0};
    // lookup tells SplitCommandLine whether a name is a flag (false), takes a value (true) or is
    // unknown (nullopt). A name listed here but missing from the chain below still ends in the
    // unknown-option error.
    static const std::vector<std::string> flags{"--help", "-h", "--version", "-V", "-v", "--wire"};
    static const std::vector<std::string> valued{
        "--address",       "--panel",        "--family",     "--firmware",  "--board",   "--image",
        "--busy-polls",    "--apply-answer", "--no-reply",   "--cut-short", "--bad-crc", "--refuse",
        "--other-address", "--stray",        "--split",      "--echo",      "--hang-up", "--gap",
        "--ignore-writes", "--hang-up-at",   "--silent-from"};
    const auto lookup = [](const std::string& name) -> std::optional<bool> {
        if (std::find(flags.begin(), flags.end(), name) != flags.end())
            return false;
        if (std::find(valued.begin(), valued.end(), name) != valued.end())
            return true;
        return std::nullopt;
    };
    std::vector<CommandLineArgument> arguments;
    try {
        arguments = SplitCommandLine(args, lookup);
    } catch (const CommandLineError& e) {
        throw SimUsageError(e.what());
    }
    for (const CommandLineArgument& argument : arguments) {
        const std::string& arg = argument.name;
        // A word that is not an option, such as a bare file name, is an error.
        if (!argument.option)
            throw SimUsageError("лишний аргумент «" + arg + "»");
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version" || arg == "-V") {
            o.version = true;
            continue;
        }
        if (arg == "-v") {
            o.verbose = true;
            continue;
        }
        if (arg == "--wire") {
            o.wire = true;
            continue;
        }
        const std::string& value = *argument.value;
        if (arg == "--address") {
            o.state.address = Number(arg, value, 1, 255);
            addressGiven = true;
        } else if (arg == "--panel") {
            o.bus.push_back(BusPanelOf(value));
        } else if (arg == "--family") {
            // Unlike the family field of --panel, only the exact texts 07 and 09 pass here.
            if (value != "07" && value != "09")
                throw SimUsageError("неверное значение --family: «" + value + "»");
            o.state.family = value == "07" ? Family07 : Family09;
            familyGiven = true;
        } else if (arg == "--firmware") {
            // The value splits at the first dot: "1.7" gives 1 and 7, while "1.7.2" fails because
            // "7.2" is not a number.
            const std::size_t dot = value.find('.');
            if (dot == std::string::npos)
                throw SimUsageError("неверное значение --firmware: «" + value + "»");
            o.state.firmwareMajor = Number(arg, value.substr(0, dot), 0, 255);
            o.state.firmwareMinor = Number(arg, value.substr(dot + 1), 0, 255);
        } else if (arg == "--board") {
            o.state.board = static_cast<std::uint8_t>(Number(arg, value, 0, 255));
        } else if (arg == "--image") {
            imageFile = value;
        } else if (arg == "--busy-polls") {
            o.plan.busyPolls = Number(arg, value, -1, 1000000);
        } else if (arg == "--apply-answer") {
            o.state.applyAnswer = static_cast<std::uint8_t>(Number(arg, value, 0, 255));
        } else if (arg == "--no-reply") {
            o.plan.rules.push_back(Rule(Fault::NoReply, arg, value));
        } else if (arg == "--cut-short") {
            o.plan.rules.push_back(Rule(Fault::CutShort, arg, value));
        } else if (arg == "--bad-crc") {
            o.plan.rules.push_back(Rule(Fault::BadCrc, arg, value));
        } else if (arg == "--refuse") {
            o.plan.rules.push_back(Rule(Fault::Refuse, arg, value));
        } else if (arg == "--other-address") {
            o.plan.rules.push_back(Rule(Fault::OtherAddress, arg, value));
        } else if (arg == "--stray") {
            o.plan.rules.push_back(Rule(Fault::StrayBytes, arg, value));
        } else if (arg == "--split") {
            o.plan.rules.push_back(Rule(Fault::Split, arg, value));
        } else if (arg == "--echo") {
            o.plan.rules.push_back(Rule(Fault::Echo, arg, value));
        } else if (arg == "--hang-up") {
            o.plan.rules.push_back(Rule(Fault::HangUp, arg, value));
        } else if (arg == "--gap") {
            // Only the last --gap counts; it is held back and applied after the loop.
            gap = std::chrono::milliseconds(Number(arg, value, 0, 5000));
        } else if (arg == "--ignore-writes") {
            o.plan.ignoredWriteBlock = Number(arg, value, 0, BlockCount - 1);
        } else if (arg == "--hang-up-at") {
            o.plan.hangUpAtBlock = Number(arg, value, 0, BlockCount - 1);
        } else if (arg == "--silent-from") {
            o.plan.silentFromBlock = Number(arg, value, 0, BlockCount - 1);
        } else {
            throw SimUsageError("неизвестный параметр «" + arg + "»");
        }
    }
    // Done after the loop, so --gap reaches rules given both before and after it.
    for (FaultRule& rule : o.plan.rules)
        rule.gap = gap;
    // Read after the loop, so --image replaces the factory image wherever it stands. The file's
    // family is taken only when --family was not given and the file names one of the two known
    // families.
    if (!imageFile.empty()) {
        const file::OpenedFile opened = file::ReadConfigFile(imageFile, [] { return true; });
        o.state.image = opened.image;
        if (!familyGiven && (opened.family == Family07 || opened.family == Family09))
            o.state.family = opened.family;
    }
    // Without --panel, the single panel keeps --address and --family as parsed.
    if (o.bus.empty())
        return o;
    // Each panel of the bus names its own address and family.
    if (addressGiven || familyGiven)
        throw SimUsageError("--address и --family не сочетаются с --panel");
    // Two panels may share an address only at different speeds, since a request reaches just the
    // panel with that address at the line's speed. Each panel gets a full copy of the shared state
    // and plan, keeping only its own address, family, speed and parity. For example, --panel
    // 3:9:19200 --busy-polls 2 gives a family-09 panel at address 3, hearing 19200 baud, that
    // answers two busy polls after each write.
    for (std::size_t i = 0; i < o.bus.size(); ++i) {
        BusPanel& panel = o.bus[i];
        for (std::size_t j = 0; j < i; ++j)
            if (o.bus[j].state.address == panel.state.address && o.bus[j].baud == panel.baud)
                throw SimUsageError("две панели с адресом " + std::to_string(panel.state.address) +
                                    " на скорости " + std::to_string(panel.baud));
        PanelState state = o.state;
        state.address = panel.state.address;
        state.family = panel.state.family;
        panel.state = state;
        panel.plan = o.plan;
    }
    return o;
}

} // namespace kev::sim
