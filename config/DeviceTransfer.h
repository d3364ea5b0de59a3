#pragma once
// Reading, writing and applying the panel's configuration, block by block over
// an identified connection. The commands raise UserError with the user's message
// and leave closing the connection to the caller.

#include "base/UserError.h"
#include "config/ConfigImage.h"
#include "link/PanelConnection.h"

#include <chrono>
#include <functional>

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

struct ReadResult {
    ConfigImage image;
    int family;
};

// Reads the transfer set over a copy of current: what is not transferred (the
// external-network blocks, block 10 outside NAMUR mode, the check words) keeps
// its value. Nothing is returned unless every block arrived.
ReadResult ReadConfiguration(PanelConnection& panel, int address, bool namurMode,
                             const ConfigImage& current, const Progress& progress = {});

// Writes the transfer set from image, waiting after each block until the panel is ready.
void WriteConfiguration(PanelConnection& panel, int address, bool namurMode,
                        const ConfigImage& image, const Progress& progress = {},
                        const Waiting& waiting = {});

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
