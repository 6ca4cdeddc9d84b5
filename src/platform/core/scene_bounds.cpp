/*
 * Builds the message for a number outside its limits; NaN fits no range, so it is reported too.
 */
#include "platform/core/scene_bounds.h"

#include <sstream>

namespace hotel {

std::string outOfRange(float value, Range range) {
    if (range.holds(value)) return "";
    std::ostringstream out;
    out << value << " is out of range: from " << range.lo << " to " << range.hi;
    return out.str();
}

}  // namespace hotel
