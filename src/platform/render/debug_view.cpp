/*
 * Draws a debugging overlay and finds the objects under a world point. While enabled, the draw
 * pass first traces the outlines its sources return, then converts the pointer to world units,
 * boxes the objects found there and lists their paths in a corner panel. Shapes pass through the
 * world-to-screen transform; the panel sits at fixed screen positions.
 */
#include "platform/render/debug_view.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/draw_geometry.h"
#include "platform/render/text_cache.h"

namespace hotel {

namespace {
// Parents are added before their children, so the caller reverses the list to get the topmost
// first. An inactive object hides its whole subtree.
void collect(SceneObject& o, Vec2 world, std::vector<SceneObject*>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        if (!c->live()) continue;
        auto b = c->worldBounds();
        if (c->hitTest(world) || (b && b->contains(world))) {
            out.push_back(&o);
            // One covering component is enough; going on could add the object twice.
            break;
        }
    }
    for (auto* child : o.childList()) collect(*child, world, out);
}

void polyline(SDL_Renderer& r, const std::vector<Vec2>& points, const Affine& m) {
    if (points.size() < 2) return;
    std::vector<SDL_FPoint> pts;
    for (auto& p : points) {
        const Vec2 s = m.apply(p);
        pts.push_back({s.x, s.y});
    }
    // Repeating the first point closes the outline: four corners become five points and four
    // segments.
    pts.push_back(pts.front());
    SDL_RenderDrawLinesF(&r, pts.data(), static_cast<int>(pts.size()));
}
}  // namespace

std::vector<SceneObject*> DebugView::objectsAt(Engine& engine, Vec2 world) {
    std::vector<SceneObject*> found;
    for (auto* root : engine.roots()) collect(*root, world, found);
    std::reverse(found.begin(), found.end());
    return found;
}

void DebugView::draw(SDL_Renderer& r, TextCache& texts, Engine& engine, const Affine& w2s) {
    if (!enabled_) return;
    // Without blending, the panel's alpha of 200 would have no effect.
    SDL_SetRenderDrawBlendMode(&r, SDL_BLENDMODE_BLEND);
    for (auto& source : sources_)
        for (auto& outline : source()) {
            const SDL_Color c = toSdl(outline.color);
            SDL_SetRenderDrawColor(&r, c.r, c.g, c.b, c.a);
            polyline(r, outline.points, w2s);
        }

    const Vec2 world = engine.camera().screenToWorld(engine.input().pointer(), engine.viewport());
    const auto under = objectsAt(engine, world);
    SDL_SetRenderDrawColor(&r, 255, 201, 60, 255);
    for (auto* o : under)
        for (auto& c : o->components())
            if (auto b = c->worldBounds(); b && c->live())
                polyline(r, {b->min, {b->max.x, b->min.y}, b->max, {b->min.x, b->max.y}}, w2s);

    std::string list = under.empty() ? "(nothing under the pointer)" : "";
    for (auto* o : under) {
        if (!list.empty()) list += '\n';
        list += o->path();
    }
    const auto* img = texts.get({list, 18, 0, TTF_WRAPPED_ALIGN_LEFT});
    if (!img) return;
    // With the text at (16, 14), the extra 16 and 12 leave margins of 8 at the sides and 6 above
    // and below.
    const SDL_FRect back{8, 8, static_cast<float>(img->w + 16), static_cast<float>(img->h + 12)};
    SDL_SetRenderDrawColor(&r, 74, 59, 92, 200);
    SDL_RenderFillRectF(&r, &back);
    const SDL_FRect dst{16, 14, static_cast<float>(img->w), static_cast<float>(img->h)};
    SDL_SetTextureColorMod(img->texture, 255, 244, 220);
    SDL_SetTextureAlphaMod(img->texture, 255);
    SDL_RenderCopyF(&r, img->texture, nullptr, &dst);
}

}  // namespace hotel
