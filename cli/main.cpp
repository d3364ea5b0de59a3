#include "cli/Kevcfg.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The messages are UTF-8: the console shows them so.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    return kev::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
