// The sane range of every number that reaches Box2D or an allocation, for a 20 x 10 unit (1440 x 720
// pixel) scene. Far beyond what any place of the game uses, far inside what Box2D and the memory can take.
// docs/scene-format.md lists them.
#pragma once

#include <cstddef>
#include <string>

namespace hotel {

struct Range {
    float lo, hi;
    bool holds(float v) const { return v >= lo && v <= hi; }  // false for NaN
};

// "" when `value` is within `range`, else "N is out of range: from LO to HI".
std::string outOfRange(float value, Range range);

// In world units (72 pixels each).
inline constexpr float kMaxCoordinate = 1000;   // positions, offsets and polygon corners, either sign
inline constexpr float kMaxShapeSize = 1000;    // box sizes, radii (and every other amount that cannot be negative)
inline constexpr float kMaxScale = 100;         // an object's own scale, either sign
inline constexpr float kMaxWorldScale = 100;    // its scale through its parents
inline constexpr float kMaxWorldExtent = 10000; // how far a collider's shape may reach from its body

inline constexpr Range kCoordinateRange{-kMaxCoordinate, kMaxCoordinate};
inline constexpr Range kScaleRange{-kMaxScale, kMaxScale};
inline constexpr Range kVelocityRange{-10000, 10000};  // units a second, either sign
inline constexpr Range kSpinRange{-100000, 100000};     // degrees a second, either sign
inline constexpr Range kAnchorRange{-10, 10};  // a rectangle's anchors and pivot, in shares of its parent

// In reference pixels.
inline constexpr float kMaxPixels = 4096;  // a picture's, a text's or a rectangle's size, and a rectangle's offset
inline constexpr Range kPictureSizeRange{0, kMaxPixels};
inline constexpr Range kRectRange{-kMaxPixels, kMaxPixels};

// Per scene, counted through its templates as they expand.
inline constexpr std::size_t kMaxSceneObjects = 10000;
inline constexpr std::size_t kMaxSceneBodies = 1000;
// The templates a scene copies to put their arguments in, in values and bytes of text.
inline constexpr std::size_t kMaxTemplateExpansion = std::size_t{32} << 20;

}  // namespace hotel
