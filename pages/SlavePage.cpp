#include "pages/SlavePage.h"

#include "config/SlaveSettings.h"

void SlavePage::DefaultMBSettings() {
    kev::slave::DefaultSlaveSettings(ws_.image);
}
