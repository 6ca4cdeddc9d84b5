#include "platform/render/renderer.h"

#include <cmath>
#include <cstring>
#include <typeinfo>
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
#include "platform/services/log.h"
#include "platform/core/assets.h"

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
    ScreenPainter(DrawList& list, TextCache& texts, const Viewport& vp)
        : list_(list), texts_(texts), vp_(vp), scale_(vp.h / kReferenceHeight) {}

    void fillRect(const Rect& r, Color c) override {
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.dst = toScreen(r);
        op.color = toSdl(c);
        list_.add(op);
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
        const float w = static_cast<float>(img->w), h = static_cast<float>(img->h);
        DrawOp op;
        op.texture = img->texture;
        op.dst = {vp_.x + centre.x * scale_ - w / 2, vp_.y + centre.y * scale_ - h / 2, w, h};
        op.color = toSdl(c);
        // A text keeps the blending and filter it was made with.
        SDL_GetTextureBlendMode(img->texture, &op.blend);
        SDL_GetTextureScaleMode(img->texture, &op.scale);
        op.setsScale = false;
        list_.add(op);
    }

private:
    SDL_FRect toScreen(const Rect& r) const {
        return {vp_.x + r.min.x * scale_, vp_.y + r.min.y * scale_, r.size().x * scale_, r.size().y * scale_};
    }
    DrawList& list_;
    TextCache& texts_;
    Viewport vp_;
    float scale_;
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

void Renderer::setTurnedPictures(bool on) {
    turnedOn_ = on;
    if (!on && !scaledOn_) turned_.clear();
}

void Renderer::setScaledPictures(bool on) {
    scaledOn_ = on;
    if (!on && !turnedOn_) turned_.clear();
}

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
    const bool taken = pictures_.collect() > 0;
    picturesChanged_ = picturesChanged_ || taken;
    return taken || settled;
}

bool Renderer::finishPictures() {
    if (pictures_.collect(true) == 0) return false;
    picturesChanged_ = true;
    return true;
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

void Renderer::draw(Engine& engine) { drawFrame(engine, false); }

std::vector<SDL_Rect> Renderer::drawChanged(Engine& engine) { return drawFrame(engine, true); }

std::vector<SDL_Rect> Renderer::drawFrame(Engine& engine, bool onlyChanged) {
    PixelSize out;
    SDL_GetRendererOutputSize(&sdl_, &out.w, &out.h);
    const Viewport vp = letterbox(out, static_cast<float>(logical_.w) / static_cast<float>(logical_.h));
    engine.viewport() = vp;
    worldToScreen_ = worldToScreen(engine.camera(), vp);
    pixelsPerUnit_ = vp.h / (2 * engine.camera().size);
    const float scaleBefore = pictures_.scale();
    updateRasterScale(vp.h / kReferenceHeight);
    if (pictures_.collect() > 0 || pictures_.scale() != scaleBefore) picturesChanged_ = true;
    pictures_.beginFrame();
    // A new scene draws hardly any of the old one's pictures: under a budget they go before its own are
    // made, so that the two are not held at once. Those of objects kept across the load come back.
    if (engine.scenesLoaded().size() != scenesSeen_) {
        scenesSeen_ = engine.scenesLoaded().size();
        if (textureBudget_ > 0 && pictures_.evict(0) > 0) {
            picturesChanged_ = true;
            releaseFreedMemory();
        }
    }

    const SDL_Rect clip{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    // Subtrees that did not change are copied from the frame before, into the output that holds it. Now and
    // then a frame walks everything, so that pictures not drawn any more can be let go.
    constexpr int kWalkAllEvery = 60;
    keeping_ = onlyChanged && !wholeNext_ && !picturesChanged_ && !debug_.enabled() && out.w == shownOut_.w &&
               out.h == shownOut_.h && SDL_RectEquals(&clip, &shownClip_) && treeVersion() == walkedTree_ &&
               keptFrames_ < kWalkAllEvery;
    // A frame after the trees changed shape (a place shown in place of another) walks everything and makes
    // room for its new pictures from those it does not draw, so that both places' are not held at once.
    if (!keeping_ && treeVersion() != walkedTree_) pictures_.makeRoomWithin(textureBudget_);
    const std::uint64_t walkedAt = drawChanges();
    keptAny_ = false;
    keptObjects_ = 0;
    unkeepable_ = 0;
    list_.clear();
    visits_.clear();
    for (auto* root : engine.roots()) drawTree(*root, worldToScreen_);
    drawOverlays(engine, vp);
    pictures_.makeRoomWithin(0);
    forgetTurnedCopiesOfLetGo();
    if (record_) {
        auto& frame = record_->emplace_back();
        for (const DrawOp& op : list_.ops())
            if (op.kind != DrawOp::Kind::Geometry) frame.push_back(op);
    }

    const bool madeRoom = pictures_.takeMadeRoom();
    if (madeRoom) releaseFreedMemory();
    bool whole = !onlyChanged || wholeNext_ || picturesChanged_ || madeRoom || debug_.enabled() || out.w != shownOut_.w ||
                 out.h != shownOut_.h || !SDL_RectEquals(&clip, &shownClip_);
    std::vector<SDL_Rect> drawn;
    if (!whole) {
        drawn = DrawList::changes(shown_, list_, clip);
        whole = 2 * areaOf(drawn) > static_cast<long long>(clip.w) * clip.h;
    }
    SDL_RenderSetClipRect(&sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&sdl_, 0, 0, 0, 255);
    const bool covered = backgroundCovers(clip);
    if (whole) {
        if (!covered) {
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
        for (const DrawOp& op : list_.ops()) run(op);
        drawn = {{0, 0, out.w, out.h}};
    } else {
        // Each rectangle from black up (or from the background that covers it all), in draw order; what lies
        // wholly outside it is not even looked at.
        for (const SDL_Rect& r : drawn) {
            SDL_RenderSetClipRect(&sdl_, &r);
            if (!covered) {
                SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(&sdl_, 0, 0, 0, 255);
                SDL_RenderFillRect(&sdl_, &r);
            }
            for (const DrawOp& op : list_.ops())
                if (SDL_HasIntersection(&op.bounds, &r)) run(op);
        }
    }
    SDL_RenderSetClipRect(&sdl_, nullptr);
    debug_.draw(sdl_, texts_, engine, worldToScreen_);
    // The texts and pictures of kept subtrees were not looked up, so they do not count as drawn: nothing is
    // let go, turned pictures neither.
    if (!keptAny_) {
        texts_.sweep();
        turned_.keepOnlyDrawnIn(list_);
    }
    texts_.firstFrameDrawn();
    const bool evicted = textureBudget_ > 0 && !keptAny_ && pictures_.evict(textureBudget_) > 0;
    if (turned_.takeFreed() || evicted) releaseFreedMemory();
    forgetTurnedCopiesOfLetGo();
    std::swap(shown_, list_);
    std::swap(shownVisits_, visits_);
    shownOverlays_ = overlays_;
    walkedAt_ = walkedAt;
    walkedTree_ = treeVersion();
    keptFrames_ = keptAny_ ? keptFrames_ + 1 : 0;
    shownOut_ = out;
    shownClip_ = clip;
    wholeNext_ = picturesChanged_ = false;
    // Pictures of this frame were packed onto other pages: nothing of it may be copied into the next one.
    if (pictures_.takeRepacked()) wholeNext_ = true;
    return drawn;
}

void Renderer::forgetTurnedCopiesOfLetGo() {
    // What they were turned from may come back in another texture at the same address. Pictures made or
    // replaced leave the others' turned copies alone: a texture is never drawn into again where a picture
    // was (pages are packed anew, not refilled), so a copy can only go stale through its texture's end.
    for (const SDL_Texture* gone : pictures_.takeLetGo()) turned_.forget(gone);
}

void Renderer::run(const DrawOp& op) {
    switch (op.kind) {
        case DrawOp::Kind::Copy:
            if (op.turned && turned_.copy(sdl_, op)) break;
            if (op.scaledPicture && scaledOn_ && turned_.copyScaled(sdl_, op)) break;
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_SetTextureBlendMode(op.texture, op.blend);
            if (op.setsScale) SDL_SetTextureScaleMode(op.texture, op.scale);
            if (op.angle == 0 && op.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(&sdl_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst);
            else
                SDL_RenderCopyExF(&sdl_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle, nullptr, op.flip);
            break;
        case DrawOp::Kind::Fill:
            SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(&sdl_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(&sdl_, &op.dst);
            break;
        case DrawOp::Kind::Geometry:
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(op.texture, SDL_ScaleModeLinear);
            } else {
                SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(&sdl_, op.color.r, op.color.g, op.color.b, op.color.a);
            }
            SDL_RenderGeometry(&sdl_, op.texture, list_.vertices(op), op.vertexCount, list_.indices(op), op.indexCount);
            break;
    }
}

void Renderer::drawOverlays(Engine& engine, const Viewport& vp) {
    const auto* overlays = engine.module<OverlayStack>();
    overlays_ = {};
    if (!overlays) return;
    overlays_.version = overlays->version();
    overlays_.firstOp = list_.ops().size();
    // Overlays say when what they draw changes: until then their operations are the frame before's, and
    // their texts are not looked up (so the frame lets none go).
    if (keeping_ && shownOverlays_.version == overlays_.version && shownOverlays_.endOp > shownOverlays_.firstOp) {
        list_.append(shown_, shownOverlays_.firstOp, shownOverlays_.endOp);
        keptAny_ = true;
    } else {
        ScreenPainter painter(list_, texts_, vp);
        overlays->draw(painter);
    }
    overlays_.endOp = list_.ops().size();
}

bool Renderer::backgroundCovers(const SDL_Rect& area) const {
    // An opaque copy is made without blending only when it is upright and untinted by alpha, so it writes
    // every pixel of its rectangle.
    if (list_.ops().empty()) return false;
    const DrawOp& first = list_.ops().front();
    if (first.kind != DrawOp::Kind::Copy || first.blend != SDL_BLENDMODE_NONE || first.angle != 0 ||
        first.flip != SDL_FLIP_NONE)
        return false;
    const SDL_FRect& d = first.dst;
    return d.x <= static_cast<float>(area.x) + 0.5f && d.y <= static_cast<float>(area.y) + 0.5f &&
           d.x + d.w >= static_cast<float>(area.x + area.w) - 0.5f && d.y + d.h >= static_cast<float>(area.y + area.h) - 0.5f;
}

bool Renderer::keepDrawn(const SceneObject& o, const Affine& parentToScreen, bool dimmed) {
    // The frames walk the same objects in the same order: the visit at this place is this object's.
    const std::size_t at = visits_.size();
    if (at >= shownVisits_.size()) return false;
    const Visit& was = shownVisits_[at];
    if (was.object != &o || !was.keepable || was.dimmed != dimmed || o.subtreeChanged() > walkedAt_ ||
        std::memcmp(&was.parentToScreen, &parentToScreen, sizeof(Affine)) != 0)
        return false;
    const std::size_t first = list_.ops().size();
    list_.append(shown_, was.firstOp, was.endOp);
    for (std::size_t i = at; i < was.end; ++i) {
        Visit v = shownVisits_[i];
        v.firstOp = v.firstOp - was.firstOp + first;
        v.endOp = v.endOp - was.firstOp + first;
        visits_.push_back(v);
    }
    keptObjects_ += was.end - at;
    keptAny_ = true;
    return true;
}

void Renderer::drawTree(SceneObject& o, const Affine& parentToScreen, bool dimmed) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (keeping_ && keepDrawn(o, parentToScreen, dimmed)) return;
    const std::size_t at = visits_.size();
    const std::size_t unkeepable = unkeepable_;
    visits_.push_back({&o, parentToScreen, dimmed, true, list_.ops().size(), 0, 0});
    drawObject(o, parentToScreen, dimmed);
    Visit& v = visits_[at];
    v.endOp = list_.ops().size();
    v.end = visits_.size();
    v.keepable = unkeepable_ == unkeepable;
}

void Renderer::drawObject(SceneObject& o, const Affine& parentToScreen, bool dimmed) {
    const Affine m = parentToScreen * o.localMatrix();
    // By type, not by cast: this runs for every object of every frame.
    for (auto& c : o.components())
        if (typeid(*c) == typeid(Button) && !c->enabled()) dimmed = true;
    for (auto& c : o.components()) {
        if (!c->live()) continue;
        switch (c->drawKind()) {
            case DrawKind::Image: drawImage(static_cast<const Image&>(*c), m, dimmed); break;
            case DrawKind::Text: drawText(static_cast<const Text&>(*c), m, dimmed); break;
            case DrawKind::Particles: drawParticles(static_cast<const ParticleEffect&>(*c)); break;
            case DrawKind::None: break;
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) drawTree(o.child(i), m, dimmed);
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
        bool counting = false;
        if (const Picture* exact = pictures_.sized(image.sprite(), drawn, &counting)) pic = exact;
        if (counting) ++unkeepable_;  // drawn at one size for a few frames running, it is made at that size
    }
    SDL_Texture* tex = pic ? pic->texture : nullptr;

    if (image.fillMode() == FillMode::Horizontal) {
        if (image.fill() <= 0) return;
        SDL_Rect src{};
        if (pic) src = {pic->src.x, pic->src.y, std::max(1, static_cast<int>(std::lround(pic->src.w * image.fill()))), pic->src.h};
        drawQuad(tex, pic ? &src : nullptr, horizontalPart(r, image.fill()), m, color, pic && pic->opaque,
                 pic && pic->shared, pic != nullptr);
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
        DrawOp op;
        op.texture = tex;
        op.color = color;
        list_.addGeometry(op, vertices_, indices_);
    } else {
        drawQuad(tex, pic ? &pic->src : nullptr, r, m, color, pic && pic->opaque, pic && pic->shared, pic != nullptr);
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
    if (!effect.particles().empty()) ++unkeepable_;  // they move on their own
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
                        bool opaque, bool shared, bool picture) {
    Placement p = place(m, local);
    if (p.dst.w <= 0 || p.dst.h <= 0) return;
    if (texture) {
        DrawOp op;
        op.texture = texture;
        op.color = c;
        const bool upright = p.angle == 0 && !p.flipped;
        // Rotated copies leave see-through corners, which need blending even on an opaque picture.
        op.blend = opaque && upright && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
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
        op.setsScale = !shared;
        op.scale = shared ? SDL_ScaleModeLinear : ownSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        if (src) {
            op.src = *src;
            op.hasSrc = true;
        }
        op.dst = p.dst;
        op.angle = p.angle;
        op.flip = p.flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        op.scaled = upright && !ownSize;
        op.scaledPicture = op.scaled && picture;
        if (turnedOn_ && picture && !upright) {
            // Met again at the same whole degree, the turned picture is reused: a swing draws its frames once.
            op.turned = true;
            op.angle = std::round(op.angle);
            op.dst.x = std::round(op.dst.x);
            op.dst.y = std::round(op.dst.y);
            // What it changes is its turned picture's footprint, not the clear corners of its bounds.
            if (turned_.footprint(op, pieces_)) {
                list_.add(op, pieces_);
                return;
            }
        }
        list_.add(op);
        return;
    }
    if (p.angle == 0) {
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.dst = p.dst;
        op.color = c;
        list_.add(op);
        return;
    }
    const Vec2 corners[4] = {m.apply(local.min), m.apply({local.max.x, local.min.y}), m.apply(local.max),
                             m.apply({local.min.x, local.max.y})};
    std::vector<SDL_Vertex> v(4);
    for (int i = 0; i < 4; ++i) v[static_cast<std::size_t>(i)] = {{corners[i].x, corners[i].y}, c, {0, 0}};
    DrawOp op;
    op.color = c;
    list_.addGeometry(op, v, {0, 1, 2, 0, 2, 3});
}

}  // namespace hotel
