/*
 * One table pairs each parity with its option word and its caption; lookups by parity scan it, and
 * ParityNamed matches option words exactly, case included.
 */
#include "base/Parity.h"

namespace kev {

namespace {

struct ParityWords {
    Parity parity;
    const char* name;
    const char* caption;
};

constexpr ParityWords Words[] = {
    {Parity::None, "none", "Отсутствует"},
    {Parity::Even, "even", "Четный"},
    {Parity::Odd, "odd", "Нечетный"},
};

const ParityWords& WordsOf(Parity parity) {
    for (const ParityWords& w : Words)
        if (w.parity == parity)
            return w;
    // A Parity outside the table gets the None row's words.
    return Words[0];
}

} // namespace

std::string ParityName(Parity parity) {
    return WordsOf(parity).name;
}

std::optional<Parity> ParityNamed(std::string_view name) {
    for (const ParityWords& w : Words)
        if (name == w.name)
            return w.parity;
    return std::nullopt;
}

std::string ParityCaption(Parity parity) {
    return WordsOf(parity).caption;
}

} // namespace kev
