#include "pages/OutputsPage.h"

#include "config/Outputs.h"

void OutputsPage::DefaultOutDataBase() {
    kev::outputs::DefaultOutputs(ws_.image);
    GetOutDataBase();
}
