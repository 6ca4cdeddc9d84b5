/*
 * Stateless geometry helpers between y-up local or world space and SDL's y-down screen. One group
 * maps the camera and places pictures, another trims or fits rectangles. For radial fills, the fan
 * builder produces local points with texture coordinates, which the geometry step then transforms
 * into indexed triangles.
 */
#include "platform/render/draw_geometry.h"

#include <algorithm>
#include <cmath>

namespace hotel {

// The view spans 4 * size by 2 * size world units: size 5 in an 800 by 400 viewport gives 40
// pixels per unit both ways. The offsets put the camera centre at the viewport's middle.
Affine worldToScreen(const Camera& camera, const Viewport& vp) {
    const float kx = vp.w / (4 * camera.size), ky = vp.h / (2 * camera.size);
    return {kx, 0, 0, -ky, vp.x + vp.w / 2 - camera.centre.x * kx, vp.y + vp.h / 2 + camera.centre.y * ky};
}

// The rectangle is unrotated, to be turned about its centre. The angle follows the rightward axis
// alone, so a picture mirrored in x gets 180 degrees plus a flip of its vertical axis.
Placement place(const Affine& m, const Rect& local) {
    const Vec2 u = m.applyVector({1, 0});   // the picture's rightward direction per local unit
    const Vec2 v = m.applyVector({0, -1});  // its downward direction
    const float su = u.length(), sv = v.length();
    const Vec2 c = m.apply(local.centre());
    const float w = local.size().x * su, h = local.size().y * sv;
    Placement p;
    p.dst = {c.x - w / 2, c.y - h / 2, w, h};
    p.angle = std::atan2(u.y, u.x) * 180.0 / kPi;
    if (std::abs(p.angle) < 1e-4) p.angle = 0;
    p.flipped = u.x * v.y - u.y * v.x < 0;
    return p;
}

Rect horizontalPart(const Rect& r, float amount) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    return {r.min, {r.min.x + r.size().x * a, r.max.y}};
}

Rect fitAspect(const Rect& r, float aspect) {
    const Vec2 s = r.size();
    if (aspect <= 0 || s.x <= 0 || s.y <= 0) return r;
    Vec2 fit{s.x, s.x / aspect};
    // Too tall at full width, so height decides: aspect 2 in a 6 by 2 box tries 6 by 3, then
    // settles on 4 by 2.
    if (fit.y > s.y) fit = {s.y * aspect, s.y};
    const Vec2 c = r.centre();
    return {c - fit * 0.5f, c + fit * 0.5f};
}

std::vector<FanPoint> radialFan(const Rect& r, float amount) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0) return {};
    const Vec2 c = r.centre(), half = r.size() * 0.5f;
    auto uv = [&](Vec2 p) {
        const Vec2 s = r.size();
        return Vec2{s.x > 0 ? (p.x - r.min.x) / s.x : 0, s.y > 0 ? 1 - (p.y - r.min.y) / s.y : 0};
    };
    // Where a ray at `angle` (0 at twelve o'clock, clockwise) leaves the rectangle.
    auto edge = [&](float angle) {
        const Vec2 d{std::sin(angle), std::cos(angle)};
        float t = 1e30f;
        // An axis the ray barely moves along is skipped, avoiding a division by almost zero.
        if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
        if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
        return c + d * t;
    };
    const float sweep = 2 * kPi * a;
    const float corner = std::atan2(half.x, half.y);
    std::vector<float> angles{0};
    // Corners strictly inside the sweep become rim points, keeping the outline rectangular. Half
    // of a square gives angles 0, 45, 135 and 180 degrees, hence three triangles.
    for (float k : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        if (k > 0 && k < sweep) angles.push_back(k);
    angles.push_back(sweep);
    std::vector<FanPoint> fan{{c, uv(c)}};
    for (float k : angles) {
        const Vec2 p = edge(k);
        fan.push_back({p, uv(p)});
    }
    return fan;
}

void fanGeometry(const std::vector<FanPoint>& fan, const Affine& m, SDL_Color color, std::vector<SDL_Vertex>& vertices,
                 std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    for (auto& p : fan) {
        const Vec2 s = m.apply(p.local);
        vertices.push_back({{s.x, s.y}, color, {p.uv.x, p.uv.y}});
    }
    // Each triangle joins the centre, point 0, to two neighbouring rim points; fewer than three
    // points yield none.
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
}

SDL_Color toSdl(const Color& c) {
    auto byte = [](float x) { return static_cast<Uint8>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace hotel
