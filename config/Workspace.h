#pragma once
// What the tool edits during one run: the image, the family beside it, the
// program-wide NAMUR switch and the file the image last came from or went to.
// Nothing of it outlives the run.

#include "base/Families.h"
#include "config/ConfigImage.h"

#include <cstdint>
#include <string>

namespace kev {

struct Workspace {
    ConfigImage image{};
    std::int32_t DeviceFamily = Family07;
    bool NamurMode = false; // block 10 travels to and from the panel only in NAMUR mode
    std::string CurrentFileName;
    bool FileNameKnown = false; // "Сохранить" may write CurrentFileName without asking
};

} // namespace kev
