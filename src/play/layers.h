// The object layers by what they are for, with the numbers and names that content/physics.json gives them
// (its "layers"; a test holds the two together). Scenes and templates write the names.
#pragma once

namespace hotel::layer {

inline constexpr int kCarried = 5;       // "carried": an item under the finger, and once a contact of it ended
inline constexpr int kReleased = 6;      // "released": an item from its release until a contact of it ends
inline constexpr int kForItems = 7;      // "forItems": what only items touch and rest on (towel holder, shelves)
inline constexpr int kPieces = 8;        // "pieces": the clothing pieces on a guest
inline constexpr int kGarments = 9;      // "garments": the wardrobes' garments
inline constexpr int kFeet = 10;         // "feet": a guest's foot trigger
inline constexpr int kGuests = 11;       // "guests"
inline constexpr int kLiftHomes = 12;    // "liftHomes": the lift doors that send a guest home
inline constexpr int kHandsAndLips = 13; // "handsAndLips"

}  // namespace hotel::layer
