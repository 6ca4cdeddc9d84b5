// Where the 2:1 game picture goes in a window of any size, and how big the window opens.
#pragma once

#include "platform/core/input.h"

namespace hotel {

// The largest area of the given aspect (width / height) centred in the output; the rest are bars.
Viewport letterbox(PixelSize output, float aspect = 2.0f);

// The reference 1440 x 720 where it fits the usable screen area, else the largest 2:1 size that does.
PixelSize initialWindowSize(PixelSize usable);

}  // namespace hotel
