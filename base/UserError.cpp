/*
 * Ends a message with a full stop; an empty message becomes a lone '.'.
 */
#include "base/UserError.h"

namespace kev {

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}

} // namespace kev
