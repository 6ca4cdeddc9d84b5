#include "platform/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace hotel {

Viewport letterbox(PixelSize output, float aspect) {
    const float w = static_cast<float>(std::max(output.w, 1));
    const float h = static_cast<float>(std::max(output.h, 1));
    // Whole pixels, so the bars have crisp edges and the picture is not resampled by half a pixel.
    float vw = w, vh = std::round(w / aspect);
    if (vh > h) {
        vh = h;
        vw = std::round(h * aspect);
    }
    return {std::floor((w - vw) / 2), std::floor((h - vh) / 2), vw, vh};
}

PixelSize initialWindowSize(PixelSize usable) {
    const int refW = static_cast<int>(kReferenceWidth), refH = static_cast<int>(kReferenceHeight);
    if (usable.w >= refW && usable.h >= refH) return {refW, refH};
    const int h = std::max(1, std::min(usable.h, usable.w / 2));
    return {h * 2, h};
}

}  // namespace hotel
