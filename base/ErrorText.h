#pragma once
// What a system error code means, in the program's own language: a message
// never mixes Russian with the English of an untranslated C library.

#include <string>

namespace kev {

std::string ErrorText(int error);

} // namespace kev
