#include "cli/Kevcfg.h"

#include <iostream>

int main(int argc, char* argv[]) {
    return kev::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
