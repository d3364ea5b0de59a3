/*
 * Moves the transfer set of blocks between a ConfigImage and the panel, one block at a time.
 * ForEachTransferBlock checks for interruption, reports progress and pauses before each block,
 * then hands it to a read or write callback. Writes wait for the panel to report ready after every
 * block, and may then read the set back over a copy to find bytes the panel did not keep. Failures
 * are raised as UserError naming the block.
 */
#include "config/DeviceTransfer.h"

#include "base/Interruption.h"

#include <algorithm>
#include <string>
#include <thread>

namespace kev::transfer {

namespace {

const char* const IoError = "Ошибка I/O";

// Why a request failed, and the block it concerned.
std::string CauseAt(const LinkFailure& failure, int block) {
    // An empty cause becomes a fixed no-answer text, so each message names a reason and then the
    // block, as in "..., блок 3".
    return (failure.cause.empty() ? "нет ответа" : failure.cause) + ", блок " +
           std::to_string(block);
}

// The transfer set in order, each block after the block pause.
void ForEachTransferBlock(bool namurMode, const Progress& progress,
                          const std::function<void(int block)>& transfer) {
    const std::vector<int> blocks = TransferBlocks(namurMode);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ThrowIfInterrupted();
        if (progress)
            progress(static_cast<int>(i) + 1, static_cast<int>(blocks.size()), blocks[i]);
        // The pause comes before every block, the first included, so a set of n blocks spends at
        // least n × 100 ms pausing.
        std::this_thread::sleep_for(BlockPause);
        transfer(blocks[i]);
    }
}

// Reads the transfer set into image, the rest of it kept.
void ReadTransferBlocks(TModbus& link, int address, bool namurMode, ConfigImage& image,
                        const Progress& progress) {
    ForEachTransferBlock(namurMode, progress, [&](int k) {
        const auto data = link.ReadBlock(address, k);
        if (!data) {
            link.Status("Block: " + std::to_string(k));
            throw UserError(IoError, CauseAt(data.Failure(), k));
        }
        // Only the block's own range is overwritten, so the rest of image keeps its values; a
        // failing block throws after the earlier blocks were already copied.
        std::copy(data->begin(), data->end(), image.begin() + BlockTable[k].offset);
    });
}

std::string DifferencesText(const std::vector<Difference>& differences) {
    std::string text;
    for (const Difference& d : differences)
        text += (text.empty() ? "" : "\n") + DifferenceText(d);
    return text;
}

} // namespace

NotHeld::NotHeld(std::vector<Difference> differences)
    : UserError("Панель хранит не то, что записано", DifferencesText(differences)),
      differences_(std::move(differences)) {}

bool WaitUntilReady(TModbus& link, int address, std::chrono::milliseconds pause, int limit) {
    // The pause comes before each poll, so with 25 ms and 25 polls a busy panel is given at least
    // 625 ms before this returns false.
    for (int poll = 0; poll < limit; ++poll) {
        std::this_thread::sleep_for(pause);
        const auto state = link.PollReady(address);
        if (state && *state == rtu::PollState::Ready)
            return true;
        if (link.LineGone())
            return false; // no panel will answer a line that is gone
        ThrowIfInterrupted();
    }
    return false;
}

std::string NotReadyCause(const TModbus& link, int polls) {
    if (link.LineGone())
        return link.GoneCause();
    return "панель не готова после записи (" + std::to_string(polls) + " опросов)";
}

void ApplyOnPanel(TModbus& link, int address) {
    // Without an answer the panel may not have applied anything: that is a failure.
    const auto verdict = link.ApplyConfig(address);
    if (!verdict)
        throw UserError(IoError, verdict.Cause());
    if (*verdict == rtu::ApplyVerdict::NotStarted)
        throw UserError("Программирование не запускалось");
}

ReadResult ReadConfiguration(PanelConnection& panel, int address, bool namurMode,
                             const ConfigImage& current, const Progress& progress) {
    // The result starts as a copy of current, so a failure part way through leaves the caller's
    // image untouched.
    ReadResult result{current, 0};
    const ConnectedPanel connected = panel.Connect(true);
    result.family = connected.family;
    result.info = connected.info;
    // Checked before any block is read, so an undefined board costs no transfer.
    if (connected.info.board == kev::UndefinedBoardType)
        throw UndefinedBoard();

    ReadTransferBlocks(panel.Link(), address, namurMode, result.image, progress);
    return result;
}

void WriteConfiguration(PanelConnection& panel, int address, bool namurMode,
                        const ConfigImage& image, const Progress& progress, const Waiting& waiting,
                        const std::optional<Progress>& verify) {
    const ConnectedPanel connected = panel.Connect(true);
    TModbus& link = panel.Link();
    ForEachTransferBlock(namurMode, progress, [&](int k) {
        const auto taken = link.WriteBlock(
            address, k, std::span(image).subspan(BlockTable[k].offset, BlockTable[k].length));
        if (!taken) {
            link.Status(std::to_string(k));
            throw UserError(IoError, CauseAt(taken.Failure(), k));
        }
        if (waiting)
            waiting();
        // A panel that never reports ready aborts the write at this block; the following blocks
        // are not sent.
        if (!WaitUntilReady(link, address, ReadyPollPause, ReadyPollLimit))
            throw UserError(IoError,
                            NotReadyCause(link, ReadyPollLimit) + ", блок " + std::to_string(k));
    });
    if (!verify)
        return;
    // Reading back over a copy of the written image makes bytes outside the transfer set equal by
    // construction, so a mismatch can only come from transferred blocks.
    ConfigImage held = image;
    ReadTransferBlocks(link, address, namurMode, held, *verify);
    if (held != image)
        throw NotHeld(CompareConfigurations(image, connected.family, held, connected.family));
}

void ApplyConfiguration(PanelConnection& panel, int address) {
    panel.Connect(true);
    std::this_thread::sleep_for(ApplyPause);
    ApplyOnPanel(panel.Link(), address);
}

} // namespace kev::transfer
