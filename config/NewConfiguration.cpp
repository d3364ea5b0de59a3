/*
 * Builds a new configuration by calling each region's default in a fixed sequence. Only the device
 * options take the whole workspace; the other regions work on its image.
 */
#include "config/NewConfiguration.h"

#include "config/DeviceOptions.h"
#include "config/InputTypes.h"
#include "config/NamurMarks.h"
#include "config/Outputs.h"
#include "config/SignalKinds.h"
#include "config/SlaveSettings.h"
#include "config/Structure.h"

namespace kev {

void NewConfiguration(Workspace& ws) {
    device::DefaultDeviceOptions(ws);
    slave::DefaultSlaveSettings(ws.image);
    // Goes through DefaultInputs, so the input page's default and a new configuration reset the
    // inputs the same way.
    DefaultInputs(ws);
    structure::DefaultStructure(ws.image);
    outputs::DefaultOutputs(ws.image);
    signalling::DefaultSignalKinds(ws.image);
}

void DefaultInputs(Workspace& ws) {
    inputs::DefaultInputTypes(ws.image);
    if (ws.NamurMode)
        namur::DefaultNamurMarks(ws.image);
}

} // namespace kev
