#pragma once
// Reading, writing and applying the panel's configuration, block by block over
// an identified connection. The commands raise UserError with the user's message
// and leave closing the connection to the caller.

#include "base/UserError.h"
#include "config/ConfigDiff.h"
#include "config/ConfigImage.h"
#include "link/PanelConnection.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace kev::transfer {

inline constexpr std::chrono::milliseconds BlockPause{100};
inline constexpr std::chrono::milliseconds ReadyPollPause{25};
inline constexpr int ReadyPollLimit = 25;
inline constexpr std::chrono::milliseconds ApplyPause{20};

// Before each block: its place in the transfer (1-based), how many there are,
// and the block number.
using Progress = std::function<void(int position, int count, int block)>;
// After a block is written, while the panel is polled until it is ready.
using Waiting = std::function<void()>;

// The panel reports an undefined board type: it must be set before a read.
class UndefinedBoard : public UserError {
public:
    UndefinedBoard() : UserError("Задайте тип платы устройства") {}
};

// After a write, the panel was read back and holds something else; the
// differences, in the pages' words, are the cause.
class NotHeld : public UserError {
public:
    explicit NotHeld(std::vector<Difference> differences);
    const std::vector<Difference>& Differences() const { return differences_; }

private:
    std::vector<Difference> differences_;
};

struct ReadResult {
    ConfigImage image;
    int family;
    rtu::DeviceInformation info{}; // the firmware and board of the panel read
};

// Reads the transfer set over a copy of current: what is not transferred (the
// external-network blocks, block 10 outside NAMUR mode, the check words) keeps
// its value. Nothing is returned unless every block arrived.
ReadResult ReadConfiguration(PanelConnection& panel, int address, bool namurMode,
                             const ConfigImage& current, const Progress& progress = {});

// Writes the transfer set from image, waiting after each block until the panel
// is ready. With verify, the set is then read back (verify's progress) and
// compared: a panel that holds anything else raises NotHeld.
void WriteConfiguration(PanelConnection& panel, int address, bool namurMode,
                        const ConfigImage& image, const Progress& progress = {},
                        const Waiting& waiting = {},
                        const std::optional<Progress>& verify = std::nullopt);

// Tells the panel to put the written configuration into effect.
void ApplyConfiguration(PanelConnection& panel, int address);

// Polls up to limit times, pause before each, until the panel answers ready.
bool WaitUntilReady(TModbus& link, int address, std::chrono::milliseconds pause, int limit);
// Why WaitUntilReady gave up after polls polls: the line gone, or a busy panel.
std::string NotReadyCause(const TModbus& link, int polls);
// "Применить" on an open link: a missing, damaged or refused answer, and the
// panel's "programming not started", are failures.
void ApplyOnPanel(TModbus& link, int address);

} // namespace kev::transfer
