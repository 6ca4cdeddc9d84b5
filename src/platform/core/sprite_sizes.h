// The native size of a picture in reference pixels: the drawing back end installs the real answer.
#pragma once

#include "platform/core/asset_ids.h"
#include "platform/core/math.h"

namespace hotel {

class SpriteSizes {
public:
    virtual ~SpriteSizes() = default;
    virtual Vec2 of(const SpriteId& sprite) const = 0;
};

}  // namespace hotel
