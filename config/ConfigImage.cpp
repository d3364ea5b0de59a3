/*
 * Lists the blocks a device transfer moves, adding the NAMUR block last.
 */
#include "config/ConfigImage.h"

namespace kev {

std::vector<int> TransferBlocks(bool namurMode) {
    std::vector<int> blocks{0, 1, 2, 3, 4, 5, 6};
    if (namurMode)
        blocks.push_back(NamurBlock);
    return blocks;
}

} // namespace kev
