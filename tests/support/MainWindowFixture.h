#pragma once
// A main window over its own workspace, its questions answered by a script.

#include "app/MainWindow.h"
#include "app/SidePager.h"
#include "link/TModbus.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

// One start of the program; a test may make two to see what the second remembers.
struct ProgramStart {
    kev::Workspace ws;
    kev::Document doc{ws};
    ScriptedDialogs dialogs;
    kev::TModbus link;
    MainWindow window{doc, dialogs, link};
};

struct MainWindowFixture : ::testing::Test, ProgramStart {};
