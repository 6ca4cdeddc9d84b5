// Touches that the simulation leaves out: Box2D only reports pairs with a dynamic body, so kinematic bodies
// that ask for it are checked against static and kinematic colliders after each step, with Box2D's own
// overlap test.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

class b2World;
class b2Fixture;

namespace hotel {

class Body;
class Collider;
class Component;
class ContactBook;

class KinematicCheck {
public:
    using Filter = std::function<bool(b2Fixture*, b2Fixture*)>;

    // Finds the overlaps of the asking bodies now and reports their changes to the book.
    void update(b2World& world, const std::vector<Body*>& bodies, const Filter& filter, ContactBook& book);
    // A collider that leaves the simulation has no touches here any more (the book ends them).
    void forget(const Collider& c);

private:
    struct Pair {
        Ref<Component> x, y;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> current_;
};

}  // namespace hotel
