// Guests that share a seat, the boat's or the swim ring, sit side by side on it so that none hides another.
#pragma once

namespace hotel {

class SceneObject;

namespace side_by_side {

// How far apart the guests are, and how far from the middle the outermost may go (more guests are closer
// together).
struct Room {
    float apart, reach;
};
inline constexpr Room kBoat{1.0f, 1.0f};
inline constexpr Room kRing{0.62f, 0.93f};

}  // namespace side_by_side

// Spreads the guests among `seat`'s children evenly about its middle, in the order they are along it, and
// draws the children in front of the grown-ups.
void sideBySide(const SceneObject& seat, side_by_side::Room room);

}  // namespace hotel
