#pragma once
// Bit set of every classification against a surface or a curve. Codes of
// several points combine with bitwise or; 16 marks "on".
#include <cstdint>

enum SideCode : int32_t {
    SideNothing = 0,
    SidePositive = 1,  // outside, left of a line
    SideNegative = 2,  // inside, right of a line
    SideBoth = 3,      // crossing
    SideOn = 16,
    SideTouchPositive = 17,  // on, from the positive side
    SideTouchNegative = 18,  // on, from the negative side
    SideUndetermined = 255,
};
