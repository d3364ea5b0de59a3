#include "pages/InputsPage.h"

#include "config/InputTypes.h"
#include "config/NamurMarks.h"

void InputsPage::DefaultInputType() {
    kev::inputs::DefaultInputTypes(ws_.image);
    GetInputType();
}

void InputsPage::DefaultNamurInputs() {
    kev::namur::DefaultNamurMarks(ws_.image);
}

void InputsPage::Default() {
    DefaultInputType();
    if (ws_.NamurMode)
        DefaultNamurInputs();
}
