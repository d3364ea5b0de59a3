#pragma once
// The defaults of a new configuration, region by region, in the order the
// editor pages run their Default operations. The external-network blocks 7..9,
// block 10 outside NAMUR mode and all check words are left as they are.

#include "config/Workspace.h"

namespace kev {

void NewConfiguration(Workspace& ws);
// The input page's part of it: every input normally open and, in NAMUR mode
// only, where block 10 travels, every discrete input a dry contact.
void DefaultInputs(Workspace& ws);

} // namespace kev
