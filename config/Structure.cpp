#include "config/Structure.h"

namespace kev::structure {

AssignKind KindOfCode(std::uint8_t code) {
    for (int kind = Window; kind < NoAssign; ++kind)
        if (code >= AssignKindTable[kind].first && code <= AssignKindTable[kind].last)
            return static_cast<AssignKind>(kind);
    return NoAssign;
}

int NumberOfCode(std::uint8_t code) {
    const AssignKind kind = KindOfCode(code);
    return kind == NoAssign ? 0 : code - AssignKindTable[kind].base + 1;
}

void DefaultStructure(ConfigImage& image) {
    for (int i = 1; i <= 32; ++i) {
        image[RelaysOffset + i - 1] = 0;
        image[RelaysOffset + 32 + i - 1] = 0;
        image[AssignmentsOffset + i - 1] = static_cast<std::uint8_t>(WindowBase + i - 1);
        image[AssignmentsOffset + 32 + i - 1] = NoAssignCode;
    }
    for (int k = 1; k <= 8; ++k)
        image[RelaysOffset + k - 1] = static_cast<std::uint8_t>(1u << (k - 1));
}

} // namespace kev::structure
