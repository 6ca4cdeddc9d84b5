// The arithmetic of drawing: world to screen mapping, where a rotated and scaled rectangle lands for
// SDL_RenderCopyEx, horizontal fill, keeping a picture's aspect, and the triangle fan of a radial fill.
#pragma once

#include <vector>

#include <SDL.h>

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace hotel {

// World units to screen pixels (y down) through the camera and viewport.
Affine worldToScreen(const Camera& camera, const Viewport& viewport);

// A local rectangle drawn through a local-to-screen matrix: SDL's rotated-rectangle form. Shear is
// dropped; a mirrored matrix becomes a vertical flip of the rotated picture.
struct Placement {
    SDL_FRect dst{};
    double angle = 0;  // degrees, clockwise on screen
    bool flipped = false;
};
Placement place(const Affine& localToScreen, const Rect& local);

// The left part of a rectangle that a horizontal fill of `amount` shows.
Rect horizontalPart(const Rect& r, float amount);
// The rectangle of the given aspect (width / height) that fits centred inside `r`.
Rect fitAspect(const Rect& r, float aspect);

// A radial fill: a fan from the centre, starting at twelve o'clock and running clockwise over
// `amount` of the full turn. Points in the rectangle's space, with texture coordinates (v down).
struct FanPoint {
    Vec2 local;
    Vec2 uv;
};
std::vector<FanPoint> radialFan(const Rect& r, float amount);

// SDL vertices of a fan through a matrix, and the indices of its triangles.
void fanGeometry(const std::vector<FanPoint>& fan, const Affine& localToScreen, SDL_Color color,
                 std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

// An SDL colour from a tint, each part clamped to 0..255.
SDL_Color toSdl(const Color& c);

}  // namespace hotel
