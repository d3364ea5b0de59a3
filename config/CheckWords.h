#pragma once
// Check words of blocks 0..9: the block's CRC-16/MODBUS, low byte first, in the
// two bytes after the block. Computed only before a save, verified only on open.

#include "config/ConfigImage.h"

namespace kev {

void PutCheckWords(ConfigImage& image);
bool VerifyCheckWords(const ConfigImage& image);

} // namespace kev
