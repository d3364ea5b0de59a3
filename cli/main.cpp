#include "base/Interruption.h"
#include "cli/Kevcfg.h"

#include <csignal>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
BOOL WINAPI NoteConsoleStop(DWORD event) {
    kev::NoteInterruption(event == CTRL_C_EVENT ? SIGINT : SIGTERM);
    return TRUE; // the command stops at its next step and closes the port
}
#else
// Without SA_RESTART a wait on the line ends at once, and the command stops
// at its next step with the port closed as usual.
void NoteStops() {
    struct sigaction action {};
    action.sa_handler = [](int signal) { kev::NoteInterruption(signal); };
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
#endif

} // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The messages are UTF-8: the console shows them so.
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCtrlHandler(NoteConsoleStop, TRUE);
#else
    NoteStops();
#endif
    return kev::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
