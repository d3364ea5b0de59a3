#pragma once
// An image of random bytes, the same for the same draw number.

#include "config/ConfigImage.h"

#include <random>

inline kev::ConfigImage DrawnImage(unsigned draw) {
    std::mt19937 random(draw);
    kev::ConfigImage image;
    for (auto& b : image)
        b = static_cast<std::uint8_t>(random());
    return image;
}
