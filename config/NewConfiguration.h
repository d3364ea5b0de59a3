#pragma once
// The defaults of a new configuration, region by region, in the order the
// editor pages run their Default operations. The external-network blocks 7..9,
// block 10 outside NAMUR mode and all check words are left as they are.

#include "config/Workspace.h"

namespace kev {

void NewConfiguration(Workspace& ws);

} // namespace kev
