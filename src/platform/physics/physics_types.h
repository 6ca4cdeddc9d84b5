// Plain value types of the physics components: body types, sizes that cannot be negative, convex outlines.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hotel {

enum class BodyType { Dynamic, Kinematic, Static };
const char* bodyTypeName(BodyType type);

// A length or size that a scene may not give as negative.
template <class T>
struct NonNegative {
    T value{};
};

// The corners of a convex polygon in its object's own units, in order around it (either way round).
struct Outline {
    std::vector<Vec2> points;
};

// Why an outline cannot be a collider (3 to 8 distinct corners of a convex, non-flat polygon); empty when it can.
std::string outlineProblem(const std::vector<Vec2>& points);

}  // namespace hotel
