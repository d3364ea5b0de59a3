#include "base/Numbers.h"
#include "base/LineSpeeds.h"

#include <climits>
#include <gtest/gtest.h>

using namespace kev;

// Addresses, speed items and time-out items all go through this one reading.
TEST(LeadingInteger, ReadsTheDigitsAtTheStart) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"255", 255},
                 {"007", 7},
                 {"", 0},
                 {"x12", 0},
                 {"12x", 12},
                 {"115200 бод", 115200},
                 {"60 с", 60},
                 {" 5", 0} /* a blank is no digit */,
                 {"99999999999999", INT_MAX} /* no overflow on a long paste */};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

// The speed a list item selects is the number its text starts with.
TEST(LineSpeeds, EachItemStartsWithItsSpeed) {
    for (const LineSpeed& s : LineSpeeds) {
        EXPECT_EQ(LeadingInteger(s.item), s.baud) << s.item;
        EXPECT_EQ(LineSpeeds[SpeedIndex(s.baud)].baud, s.baud);
    }
    EXPECT_EQ(SpeedIndex(4800), -1);
}
