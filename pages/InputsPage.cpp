#include "pages/InputsPage.h"

#include "config/InputTypes.h"
#include "config/NamurMarks.h"

void InputsPage::DefaultInputType() {
    kev::inputs::DefaultInputTypes(ws_.image);
}

void InputsPage::DefaultNamurInputs() {
    kev::namur::DefaultNamurMarks(ws_.image);
}
