#include "pages/StructurePage.h"

#include "config/Structure.h"

void StructurePage::DefaultCrossBar() {
    kev::structure::DefaultStructure(ws_.image);
    GetCrossBar();
}
