// A collider as the debug view draws it: its shape in world units and what kind of party it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace hotel {

struct ColliderOutline {
    enum class Shape { Polygon, Circle };
    Shape shape = Shape::Polygon;
    std::vector<Vec2> points;  // polygon corners in world units, in order around it
    Vec2 centre{};             // circle
    float radius = 0;          // circle
    bool trigger = false;
    bool simulated = false;          // in the simulation now (has a fixture in a body that is on)
    std::optional<BodyType> body;    // the type of the body it belongs to; none: the world's static body
    std::string path;                // its object
};

}  // namespace hotel
