#include "base/Numbers.h"

#include <algorithm>
#include <climits>

namespace kev {

int LeadingInteger(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

} // namespace kev
