// libFuzzer's entry for one target.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kev::fuzz::ReplyScan(data, size);
    return 0;
}
