// Asset ids used by scene files: pictures and sound clips (assets.h finds their files).
#pragma once

#include <string>

namespace hotel {

struct SpriteId {
    std::string id;
    bool empty() const { return id.empty(); }
    bool operator==(const SpriteId&) const = default;
};

struct ClipId {
    std::string id;
    bool empty() const { return id.empty(); }
    bool operator==(const ClipId&) const = default;
};

}  // namespace hotel
