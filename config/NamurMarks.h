#pragma once
// Block 10: the NAMUR mark of discrete inputs 1..32, one bit each. It travels
// to and from the panel only in NAMUR mode.

#include "config/ConfigImage.h"

#include <bitset>

namespace kev::namur {

inline constexpr int MarkCount = 32;

struct NamurMarks {
    std::bitset<MarkCount> namur; // input n + 1 at n; clear = dry contact
};

NamurMarks ReadNamurMarks(const ConfigImage& image);
void StoreNamurMarks(ConfigImage& image, const NamurMarks& marks);

// Every discrete input a dry contact.
void DefaultNamurMarks(ConfigImage& image);
// Every discrete input a NAMUR sensor, or every one a dry contact.
void FillNamurMarks(ConfigImage& image, bool namur);

} // namespace kev::namur
