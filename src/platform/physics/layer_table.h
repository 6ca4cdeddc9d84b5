// Which of the 32 object layers collide with which, as content/physics.json lists it.
#pragma once

#include <array>
#include <bitset>
#include <filesystem>
#include <string>
#include <vector>

namespace hotel {

class LayerTable {
public:
    static constexpr int kLayers = 32;

    // Every pair collides until told otherwise.
    LayerTable();

    bool collides(int a, int b) const;
    void setCollides(int a, int b, bool collide);
    // Colliding pairs that touch and report it but do not push each other apart.
    bool touchOnly(int a, int b) const;
    void setTouchOnly(int a, int b, bool only);

    // Reads {"layers": {"name": n, ...}, "noCollision": [[a, b], ...], "touchOnly": [[a, b], ...]}, a layer
    // written as its number or its name; every pair not in the first list collides. A missing file is the
    // all-colliding table; problems come back as "file:/pointer: message" and leave the table as it was.
    static LayerTable load(const std::filesystem::path& file, std::vector<std::string>& errors);

private:
    std::array<std::bitset<kLayers>, kLayers> rows_;
    std::array<std::bitset<kLayers>, kLayers> touchOnly_;
};

}  // namespace hotel
