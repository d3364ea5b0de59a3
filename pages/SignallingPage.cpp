#include "pages/SignallingPage.h"

#include "config/SignalKinds.h"

void SignallingPage::DefaultDispSettings() {
    kev::signalling::DefaultSignalKinds(ws_.image);
    GetDispSettings();
}
