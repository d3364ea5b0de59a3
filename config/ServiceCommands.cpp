/*
 * Runs the panel's service operations over a PanelConnection. These are reading identification and
 * device information, activating a board variant through the service block, and reading or writing
 * block 10 as a 32-bit number. Each writing command connects, reports Stage::Writing and writes.
 * It then calls WaitAndApply, which waits for the panel to be ready before applying. ParseInteger
 * and DigitValue turn typed text into the number a NAMUR write sends, and the text helpers format
 * what the info display shows. Each failed exchange becomes a UserError that carries the link's
 * cause.
 */
#include "config/ServiceCommands.h"

#include "base/Families.h"
#include "base/ImageBlocks.h"
#include "base/UserError.h"
#include "config/DeviceTransfer.h"

#include <array>
#include <cstdio>
#include <limits>
#include <thread>

namespace kev::service {

namespace {

const char* const ExchangeError = "AA: Ошибка I/O - ОБМЕН";
const char* const TimeoutError = "BB: Ошибка I/O - ТАЙМАУТ";

// Waits for the panel to take what was written, then has it apply it. An
// apply refused, unanswered or damaged is a failure, as a plain apply's is.
void WaitAndApply(TModbus& link, int address, const StageReport& stage) {
    // The stage callback may be empty; each report comes before its step.
    if (stage)
        stage(Stage::WaitingReady);
    if (!transfer::WaitUntilReady(link, address, ServicePollPause, ServicePollLimit))
        throw UserError(TimeoutError, transfer::NotReadyCause(link, ServicePollLimit));
    if (stage)
        stage(Stage::Applying);
    // A pause of ServicePollPause separates the ready answer from the apply command.
    std::this_thread::sleep_for(ServicePollPause);
    transfer::ApplyOnPanel(link, address);
}

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // Rejects digits the base does not allow: 'a' gives 10, which becomes -1 in base 10.
    return v < base ? v : -1;
}

} // namespace

DeviceInfo ReadDeviceInformation(PanelConnection& panel, int address) {
    DeviceInfo info;
    info.family = panel.Connect(false).family;
    // The pause separates identification from the device-information request.
    std::this_thread::sleep_for(InfoPause);
    const auto read = panel.Link().ReadDeviceInfo(address);
    if (!read)
        throw UserError("Ошибка I/O", read.Cause());
    info.firmwareMajor = read->firmwareMajor;
    info.firmwareMinor = read->firmwareMinor;
    info.board = read->board;
    return info;
}

std::string InfoCaption(int address, const std::string& port) {
    return "Информация об устройстве №" + std::to_string(address) + "  (" + port + ") ";
}

std::string BoardText(std::uint8_t board) {
    if (board == UndefinedBoardType)
        return "Undefined";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", board);
    return hex;
}

std::string FirmwareText(int major, int minor) {
    return std::to_string(major) + "." + std::to_string(minor);
}

std::string InfoText(const DeviceInfo& info) {
    return " —  Тип прибора:           " + FamilyName(info.family) + "     " +
           "\n —  Firmware version:     " + FirmwareText(info.firmwareMajor, info.firmwareMinor) +
           "\n —  Hardware revision:    " + BoardText(info.board);
}

void ActivateBoard(PanelConnection& panel, int address, std::uint8_t boardCode,
                   const StageReport& stage) {
    std::array<std::uint8_t, rtu::ServiceBlockLength> serviceBlock{0x01, 0x02, 0x03, 0x04,
                                                                   0x05, 0x06, 0x07, 0x08};
    panel.Connect(false);
    // Only the first byte carries the board code; the other seven keep the values they were
    // initialised with.
    serviceBlock[0] = boardCode;
    TModbus& link = panel.Link();
    if (stage)
        stage(Stage::Writing);
    if (const auto taken = link.WriteServiceBlock(address, 0, serviceBlock); !taken)
        throw UserError(ExchangeError, taken.Cause());
    WaitAndApply(link, address, stage);
}

std::uint32_t ReadNamurMarks(PanelConnection& panel, int address) {
    panel.Connect(true);
    const auto data = panel.Link().ReadBlock(address, NamurBlock);
    if (!data)
        throw UserError(ExchangeError, data.Cause());
    // The four bytes of block 10, low byte first.
    std::uint32_t marks = 0;
    // Walking from the last byte puts that byte highest: bytes 01 02 03 04 give 0x04030201.
    for (auto byte = data->rbegin(); byte != data->rend(); ++byte)
        marks = (marks << 8) | *byte;
    return marks;
}

std::string NamurText(std::uint32_t marks) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", marks);
    return text;
}

std::int64_t ParseInteger(const std::string& text) {
    // Built once up front, so every rejection throws the same message quoting the text.
    const UserError invalid("«" + text + "» не является целым числом");
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    // A prefix is looked for only after the sign, so "-$10" gives -16.
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    if (i >= text.size())
        throw invalid;
    // Hexadecimal may use all 64 bits; decimal must fit a signed 64-bit number.
    const std::uint64_t limit =
        base == 16 ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t{1} << 63;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        // The check comes before the multiply, so value never wraps. In base 10, value
        // 922337203685477580 followed by digit 8 reaches exactly 2^63, while digit 9 is refused.
        if (digit < 0 || value > (limit - static_cast<unsigned>(digit)) / base)
            throw invalid;
        value = value * base + static_cast<unsigned>(digit);
    }
    // 2^63 itself survives only with a minus sign, where it becomes the lowest int64.
    if (base == 10 && !negative && value > static_cast<std::uint64_t>(INT64_MAX))
        throw invalid;
    const auto signedValue = static_cast<std::int64_t>(value);
    // Negating in unsigned arithmetic avoids signed overflow when value is 2^63.
    return negative ? static_cast<std::int64_t>(0 - value) : signedValue;
}

void WriteNamurMarks(PanelConnection& panel, int address, const std::string& text,
                     const StageReport& stage) {
    // Only the low 32 bits are kept: "0x1FF" gives 511, which is sent as the bytes FF 01 00 00.
    const auto marks = static_cast<std::uint32_t>(ParseInteger(text));
    TModbus& link = panel.Link();
    link.Status(std::to_string(marks));
    const std::array<std::uint8_t, 4> block{
        static_cast<std::uint8_t>(marks), static_cast<std::uint8_t>(marks >> 8),
        static_cast<std::uint8_t>(marks >> 16), static_cast<std::uint8_t>(marks >> 24)};
    panel.Connect(false);
    if (stage)
        stage(Stage::Writing);
    if (const auto taken = link.WriteBlock(address, NamurBlock, block); !taken)
        throw UserError(ExchangeError, taken.Cause());
    WaitAndApply(link, address, stage);
}

} // namespace kev::service
