#include "platform/render/renderer.h"

#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/ui/rect_transform.h"
#include "platform/render/draw_geometry.h"
#include "platform/render/overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hotel {

namespace {
// Big pixel blocks freed by eviction go back to the system, not only to the allocator.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

namespace {
// Overlays draw in reference pixels; this maps them into the letterboxed game area.
class ScreenPainter final : public OverlayPainter {
public:
    ScreenPainter(SDL_Renderer& sdl, TextCache& texts, const Viewport& vp, std::vector<DrawnCopy>* record)
        : sdl_(sdl), texts_(texts), vp_(vp), scale_(vp.h / kReferenceHeight), record_(record) {}

    void fillRect(const Rect& r, Color c) override {
        const SDL_FRect dst = toScreen(r);
        const SDL_Color s = toSdl(c);
        if (record_) record_->push_back({nullptr, {}, false, dst, 0, SDL_FLIP_NONE, s});
        SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(&sdl_, s.r, s.g, s.b, s.a);
        SDL_RenderFillRectF(&sdl_, &dst);
    }
    void outlineRect(const Rect& r, Color c, float t) override {
        fillRect({r.min, {r.max.x, r.min.y + t}}, c);
        fillRect({{r.min.x, r.max.y - t}, r.max}, c);
        fillRect({{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, c);
        fillRect({{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, c);
    }
    void text(const std::string& s, Vec2 centre, float pixelSize, Color c) override {
        TextKey key;
        key.text = s;
        key.pixelSize = static_cast<int>(std::lround(pixelSize * scale_));
        key.align = TTF_WRAPPED_ALIGN_CENTER;
        const TextImage* img = texts_.get(key);
        if (!img) return;
        const SDL_Color col = toSdl(c);
        SDL_SetTextureColorMod(img->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(img->texture, col.a);
        const float w = static_cast<float>(img->w), h = static_cast<float>(img->h);
        const SDL_FRect dst{vp_.x + centre.x * scale_ - w / 2, vp_.y + centre.y * scale_ - h / 2, w, h};
        if (record_) {
            DrawnCopy copy{img->texture, {}, false, dst, 0, SDL_FLIP_NONE, col};
            SDL_GetTextureBlendMode(img->texture, &copy.blend);
            SDL_GetTextureScaleMode(img->texture, &copy.scale);
            record_->push_back(copy);
        }
        SDL_RenderCopyF(&sdl_, img->texture, nullptr, &dst);
    }

private:
    SDL_FRect toScreen(const Rect& r) const {
        return {vp_.x + r.min.x * scale_, vp_.y + r.min.y * scale_, r.size().x * scale_, r.size().y * scale_};
    }
    SDL_Renderer& sdl_;
    TextCache& texts_;
    Viewport vp_;
    float scale_;
    std::vector<DrawnCopy>* record_;
};
// How a disabled button and everything on it is drawn: greyed and half transparent.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

Color tinted(Color c, bool dimmed) {
    if (!dimmed) return c;
    return {c.r * kDisabledTint.r, c.g * kDisabledTint.g, c.b * kDisabledTint.b, c.a * kDisabledTint.a};
}
}  // namespace

Renderer::Renderer(SDL_Renderer& sdl, const AssetCatalog& assets, Log& log, PictureSources sources)
    : sdl_(sdl), log_(log), pictures_(sdl, assets, log, std::move(sources)), texts_(sdl, log) {}

void Renderer::setLogicalSize(PixelSize size) {
    if (size.w > 0 && size.h > 0) logical_ = size;
}

void Renderer::updateRasterScale(float scale) {
    const std::uint64_t now = SDL_GetTicks64();
    if (scale != wantedScale_) {
        wantedScale_ = scale;
        wantedSince_ = now;
    }
    const bool first = pictures_.size() == 0;
    if (pictures_.scale() != scale && (first || settleMs_ == 0 || now - wantedSince_ >= settleMs_))
        pictures_.setScale(scale);
}

bool Renderer::settling() const { return wantedScale_ > 0 && pictures_.scale() != wantedScale_; }

bool Renderer::poll() {
    const bool settled = settling() && SDL_GetTicks64() - wantedSince_ >= settleMs_;
    return pictures_.collect() > 0 || settled;
}

std::optional<std::uint32_t> Renderer::wakeInMs() const {
    constexpr std::uint32_t kPictureCheckMs = 15;
    std::optional<std::uint32_t> wake;
    if (pictures_.pending() > 0) wake = kPictureCheckMs;
    if (settling()) {
        const std::uint64_t waited = SDL_GetTicks64() - wantedSince_;
        const auto left = static_cast<std::uint32_t>(waited >= settleMs_ ? 0 : settleMs_ - waited);
        wake = wake ? std::min(*wake, left) : left;
    }
    return wake;
}

void Renderer::draw(Engine& engine) {
    PixelSize out;
    SDL_GetRendererOutputSize(&sdl_, &out.w, &out.h);
    const Viewport vp = letterbox(out, static_cast<float>(logical_.w) / static_cast<float>(logical_.h));
    engine.viewport() = vp;
    worldToScreen_ = worldToScreen(engine.camera(), vp);
    pixelsPerUnit_ = vp.h / (2 * engine.camera().size);
    updateRasterScale(vp.h / kReferenceHeight);
    pictures_.collect();
    pictures_.beginFrame();
    if (record_) record_->clear();

    SDL_RenderSetClipRect(&sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&sdl_, 0, 0, 0, 255);
    const SDL_Rect clip{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    if (!backgroundCovers(engine, vp)) {
        SDL_RenderClear(&sdl_);
    } else {
        // Only the letterbox bars show anything but the background.
        const SDL_Rect bars[4] = {{0, 0, out.w, clip.y},
                                  {0, clip.y + clip.h, out.w, out.h - clip.y - clip.h},
                                  {0, clip.y, clip.x, clip.h},
                                  {clip.x + clip.w, clip.y, out.w - clip.x - clip.w, clip.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(&sdl_, &bar);
    }
    SDL_RenderSetClipRect(&sdl_, &clip);
    for (auto* root : engine.roots()) drawTree(*root, worldToScreen_);
    if (const auto* overlays = engine.module<OverlayStack>()) {
        ScreenPainter painter(sdl_, texts_, vp, record_);
        overlays->draw(painter);
    }
    SDL_RenderSetClipRect(&sdl_, nullptr);
    debug_.draw(sdl_, texts_, engine, worldToScreen_);
    texts_.sweep();
    if (textureBudget_ > 0 && pictures_.evict(textureBudget_) > 0) releaseFreedMemory();
}

namespace {
// The first component drawn under `o` in draw order, with its local-to-screen matrix.
const Component* firstDrawn(const SceneObject& o, const Affine& parentToScreen, Affine& m) {
    if (!o.activeSelf() || o.destroyed()) return nullptr;
    const Affine here = parentToScreen * o.localMatrix();
    for (auto& c : o.components())
        if (c->live() && c->drawKind() != DrawKind::None) {
            m = here;
            return c.get();
        }
    for (auto* child : o.childList())
        if (const Component* c = firstDrawn(*child, here, m)) return c;
    return nullptr;
}
}  // namespace

bool Renderer::backgroundCovers(Engine& engine, const Viewport& vp) {
    Affine m;
    const Component* first = nullptr;
    for (auto* root : engine.roots())
        if ((first = firstDrawn(*root, worldToScreen_, m))) break;
    if (!first || first->drawKind() != DrawKind::Image || first->object().get<Button>()) return false;
    const auto& image = static_cast<const Image&>(*first);
    if (image.fillMode() != FillMode::None || image.preserveAspect() || toSdl(image.color()).a != 255) return false;
    const Picture* pic = pictures_.get(image.sprite());
    if (!pic || !pic->opaque) return false;
    const Placement p = place(m, image.localRect());
    return p.angle == 0 && p.dst.x <= vp.x + 0.5f && p.dst.y <= vp.y + 0.5f && p.dst.x + p.dst.w >= vp.x + vp.w - 0.5f &&
           p.dst.y + p.dst.h >= vp.y + vp.h - 0.5f;
}

void Renderer::drawTree(SceneObject& o, const Affine& parentToScreen, bool dimmed) {
    if (!o.activeSelf() || o.destroyed()) return;
    const Affine m = parentToScreen * o.localMatrix();
    if (const auto* button = o.get<Button>(); button && !button->enabled()) dimmed = true;
    for (auto& c : o.components()) {
        if (!c->live()) continue;
        switch (c->drawKind()) {
            case DrawKind::Image: drawImage(static_cast<const Image&>(*c), m, dimmed); break;
            case DrawKind::Text: drawText(static_cast<const Text&>(*c), m, dimmed); break;
            case DrawKind::Particles: drawParticles(static_cast<const ParticleEffect&>(*c)); break;
            case DrawKind::None: break;
        }
    }
    for (auto* child : o.childList()) drawTree(*child, m, dimmed);
}

void Renderer::drawImage(const Image& image, const Affine& m, bool dimmed) {
    const SDL_Color color = toSdl(tinted(image.color(), dimmed));
    if (color.a == 0) return;
    const Picture* pic = pictures_.get(image.sprite());
    if (!image.sprite().empty() && !pic) return;  // an unreadable picture was logged once; it shows nothing
    Rect r = image.localRect();
    if (image.preserveAspect() && pic && pic->nativeSize.y > 0) r = fitAspect(r, pic->nativeSize.x / pic->nativeSize.y);
    if (pic) {
        // Scaled copies lose detail (the software renderer's most of all): a picture that stays at one size
        // is made at that size.
        const Placement at = place(m, r);
        const PixelSize drawn{static_cast<int>(std::lround(at.dst.w)), static_cast<int>(std::lround(at.dst.h))};
        if (const Picture* exact = pictures_.sized(image.sprite(), drawn)) pic = exact;
    }
    SDL_Texture* tex = pic ? pic->texture : nullptr;

    if (image.fillMode() == FillMode::Horizontal) {
        if (image.fill() <= 0) return;
        SDL_Rect src{};
        if (pic) src = {pic->src.x, pic->src.y, std::max(1, static_cast<int>(std::lround(pic->src.w * image.fill()))), pic->src.h};
        drawQuad(tex, pic ? &src : nullptr, horizontalPart(r, image.fill()), m, color, pic && pic->opaque,
                 pic && pic->shared);
    } else if (image.fillMode() == FillMode::Radial) {
        const auto fan = radialFan(r, image.fill());
        if (fan.empty()) return;
        fanGeometry(fan, m, color, vertices_, indices_);
        if (pic && pic->shared) {
            // The fan's texture coordinates run over the picture; on a page that is only part of it.
            int tw = 1, th = 1;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            for (SDL_Vertex& v : vertices_)
                v.tex_coord = {(static_cast<float>(pic->src.x) + v.tex_coord.x * static_cast<float>(pic->src.w)) / static_cast<float>(tw),
                               (static_cast<float>(pic->src.y) + v.tex_coord.y * static_cast<float>(pic->src.h)) / static_cast<float>(th)};
        }
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        SDL_RenderGeometry(&sdl_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    } else {
        drawQuad(tex, pic ? &pic->src : nullptr, r, m, color, pic && pic->opaque, pic && pic->shared);
    }
}

void Renderer::drawText(const Text& text, const Affine& m, bool dimmed) {
    const SDL_Color color = toSdl(tinted(text.color(), dimmed));
    if (text.text().empty() || color.a == 0) return;
    const Rect r = text.localRect();
    const bool boxed = (text.size().x > 0 && text.size().y > 0) || text.object().get<RectTransform>();
    TextKey key;
    key.text = text.text();
    key.pixelSize = static_cast<int>(std::lround(text.fontSize() * pixelsPerUnit_ / kPixelsPerUnit));
    key.wrapWidth = boxed ? static_cast<int>(std::lround(r.size().x * pixelsPerUnit_)) : 0;
    key.align = text.align() == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : text.align() == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER;
    const TextImage* img = texts_.get(key);
    if (!img) return;
    const float w = static_cast<float>(img->w) / pixelsPerUnit_, h = static_cast<float>(img->h) / pixelsPerUnit_;
    const float x0 = key.align == TTF_WRAPPED_ALIGN_LEFT    ? r.min.x
                     : key.align == TTF_WRAPPED_ALIGN_RIGHT ? r.max.x - w
                                                            : r.centre().x - w / 2;
    const float cy = r.centre().y;
    drawQuad(img->texture, nullptr, {{x0, cy - h / 2}, {x0 + w, cy + h / 2}}, m, color);
}

void Renderer::drawParticles(const ParticleEffect& effect) {
    const Picture* pic = pictures_.get(effect.sprite);
    if (!effect.sprite.empty() && !pic) return;
    for (const Particle& p : effect.particles()) {
        const SDL_Color color = toSdl(effect.colorOf(p));
        if (color.a == 0) continue;
        const float half = effect.sizeOf(p) / kPixelsPerUnit / 2;
        drawQuad(pic ? pic->texture : nullptr, pic ? &pic->src : nullptr,
                 {p.position - Vec2{half, half}, p.position + Vec2{half, half}}, worldToScreen_, color, false,
                 pic && pic->shared);
    }
}

void Renderer::drawQuad(SDL_Texture* texture, const SDL_Rect* src, const Rect& local, const Affine& m, SDL_Color c,
                        bool opaque, bool shared) {
    Placement p = place(m, local);
    if (p.dst.w <= 0 || p.dst.h <= 0) return;
    if (texture) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const bool upright = p.angle == 0 && !p.flipped;
        // Rotated copies leave see-through corners, which need blending even on an opaque picture.
        SDL_SetTextureBlendMode(texture, opaque && upright && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        int tw = 0, th = 0;
        if (src) {
            tw = src->w;
            th = src->h;
        } else {
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        }
        const bool ownSize = upright && std::abs(p.dst.w - static_cast<float>(tw)) < 0.5f &&
                             std::abs(p.dst.h - static_cast<float>(th)) < 0.5f;
        if (ownSize) {
            // Pixel for pixel, on whole pixels.
            p.dst = {std::round(p.dst.x), std::round(p.dst.y), static_cast<float>(tw), static_cast<float>(th)};
        }
        // A shared page keeps its linear filter: a renderer that draws in batches would apply the last
        // filter set to every copy of the batch. At its own size on whole pixels it samples the same.
        if (!shared) SDL_SetTextureScaleMode(texture, ownSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (record_) {
            DrawnCopy copy{texture, src ? *src : SDL_Rect{}, src != nullptr, p.dst, p.angle,
                           p.flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear};
            SDL_GetTextureBlendMode(texture, &copy.blend);
            SDL_GetTextureScaleMode(texture, &copy.scale);
            record_->push_back(copy);
        }
        if (upright) SDL_RenderCopyF(&sdl_, texture, src, &p.dst);
        else
            SDL_RenderCopyExF(&sdl_, texture, src, &p.dst, p.angle, nullptr,
                              p.flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&sdl_, c.r, c.g, c.b, c.a);
    if (p.angle == 0) {
        if (record_) record_->push_back({nullptr, {}, false, p.dst, 0, SDL_FLIP_NONE, c});
        SDL_RenderFillRectF(&sdl_, &p.dst);
        return;
    }
    const Vec2 corners[4] = {m.apply(local.min), m.apply({local.max.x, local.min.y}), m.apply(local.max),
                             m.apply({local.min.x, local.max.y})};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&sdl_, nullptr, v, 4, idx, 6);
}

}  // namespace hotel
