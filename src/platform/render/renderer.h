// Draws the engine's object tree with an SDL renderer: depth-first, children over their parent and later
// siblings over earlier ones; pictures, plain rectangles, texts and particles, letterboxed to 2:1.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/assets.h"
#include "platform/services/log.h"
#include "platform/core/math.h"
#include "platform/render/debug_view.h"
#include "platform/render/draw_list.h"
#include "platform/render/letterbox.h"
#include "platform/render/picture_cache.h"
#include "platform/render/text_cache.h"
#include "platform/render/turned_pictures.h"

namespace hotel {

class Engine;
class SceneObject;
class Image;
class Text;
class ParticleEffect;


class Renderer {
public:
    Renderer(SDL_Renderer& sdl, const AssetCatalog& assets, Log& log, PictureSources sources = {});

    // Draws one frame over the renderer's whole output (bars included) and sets the engine's viewport
    // to where the game went. Does not present.
    void draw(Engine& engine);
    // The same frame, drawing only where it differs from the frame drawn before into the same output,
    // which must still hold that frame (a window surface); the whole output when that is cheaper, on the
    // first frame, after a resize and when pictures were replaced. Returns the rectangles drawn, to be
    // presented; none when nothing differs.
    std::vector<SDL_Rect> drawChanged(Engine& engine);
    // Turned pictures are turned once per angle and kept (TurnedPictures): for the software renderer,
    // which turns a picture anew on every copy. Angles are then drawn in whole degrees on whole pixels.
    void setTurnedPictures(bool on);
    // Objects whose drawing the last frame copied from the one before (nothing in them had changed).
    std::size_t keptObjects() const { return keptObjects_; }
    // Pictures drawn at another size than their own are scaled once per size and kept (on unless turned
    // off): for the software renderer, which scales a picture anew on every copy (a pulsing arrow). The
    // pixels are the same either way.
    void setScaledPictures(bool on);
    const TurnedPictures& turnedPictures() const { return turned_; }
    // The next drawChanged draws everything (the output lost what it showed: an expose).
    void invalidate() { wholeNext_ = true; }

    // The size the game asks for; its aspect is kept in any window.
    void setLogicalSize(PixelSize size);
    PixelSize logicalSize() const { return logical_; }
    // After a resize, pictures are rasterised again once the size has held this long; until then the
    // old ones are scaled. Zero: at once (screenshots, tests).
    void setRasterSettleMs(std::uint64_t ms) { settleMs_ = ms; }
    // The most texture memory kept for pictures not in the frame being drawn; zero: no limit.
    void setTextureBudget(std::size_t bytes) { textureBudget_ = bytes; }

    // Between frames: takes in finished pictures; true when the window should be drawn again for them
    // or for a resize that has settled.
    bool poll();
    // Waits for every picture being made and takes them in (frames that must not depend on timing); true
    // when it took any.
    bool finishPictures();
    // Milliseconds until poll may have something (pictures being made, a resize settling); none: never.
    std::optional<std::uint32_t> wakeInMs() const;

    // Adds the copies and fills of each frame drawn from now on, overlays included, one list a frame, for
    // benchmarks that repeat them with bare SDL; null stops.
    void recordFrames(std::vector<std::vector<DrawnCopy>>* into) { record_ = into; }

    DebugView& debugView() { return debug_; }
    PictureCache& pictures() { return pictures_; }
    const PictureCache& pictures() const { return pictures_; }
    TextCache& texts() { return texts_; }
    SDL_Renderer& sdl() { return sdl_; }

private:
    std::vector<SDL_Rect> drawFrame(Engine& engine, bool onlyChanged);
    void run(const DrawOp& op);
    void forgetTurnedCopiesOfLetGo();
    void updateRasterScale(float scale);
    bool settling() const;
    // `dimmed`: inside a disabled button, drawn faded so that a child sees it cannot be pressed.
    void drawTree(SceneObject& o, const Affine& parentToScreen, bool dimmed = false);
    // Copies what a subtree drew in the frame before when nothing in it changed since; false: walk it.
    bool keepDrawn(const SceneObject& o, const Affine& parentToScreen, bool dimmed);
    void drawObject(SceneObject& o, const Affine& parentToScreen, bool dimmed);
    void drawImage(const Image& image, const Affine& m, bool dimmed);
    void drawText(const Text& text, const Affine& m, bool dimmed);
    void drawParticles(const ParticleEffect& effect);
    // A local rectangle of a texture (src null: all of it), or of plain colour when texture is null.
    // An opaque texture drawn untinted and upright is copied without blending; one drawn at its own
    // pixel size is sampled nearest, so that it stays exactly as sharp as it was made; `shared`: an atlas
    // page, whose filter stays as it is.
    void drawQuad(SDL_Texture* texture, const SDL_Rect* src, const Rect& local, const Affine& m, SDL_Color color,
                  bool opaque = false, bool shared = false, bool picture = false);
    // True when the first thing drawn is an opaque picture over the whole game area, so nothing under it
    // needs clearing.
    bool backgroundCovers(const SDL_Rect& area) const;
    // The overlays' operations after the tree's: those of the frame before while no overlay changed.
    void drawOverlays(Engine& engine, const Viewport& vp);

    SDL_Renderer& sdl_;
    Log& log_;
    PictureCache pictures_;
    TextCache texts_;
    DebugView debug_;
    PixelSize logical_{static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight)};
    Affine worldToScreen_;
    float pixelsPerUnit_ = kPixelsPerUnit;
    float wantedScale_ = 0;
    std::uint64_t wantedSince_ = 0;
    std::uint64_t settleMs_ = 0;
    std::size_t textureBudget_ = 0;
    std::size_t scenesSeen_ = 0;  // scene loads drawn since made
    std::vector<std::vector<DrawnCopy>>* record_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> pieces_;
    DrawList list_;   // the frame being drawn
    DrawList shown_;  // the frame the output holds
    // Each object drawn, in walk order, with what it drew: a frame that differs from the one before in a
    // lamp and an arrow copies the rest. Only while no tree changed shape do two frames walk alike.
    struct Visit {
        const SceneObject* object = nullptr;
        Affine parentToScreen;
        bool dimmed = false;
        bool keepable = true;      // drew nothing that changes on its own (a text, particles, a scaled copy)
        std::size_t firstOp = 0, endOp = 0;
        std::size_t end = 0;       // one past the last visit of its subtree
    };
    std::vector<Visit> visits_, shownVisits_;
    struct OverlayOps {
        std::uint64_t version = 0;  // the overlay stack's, when drawn
        std::size_t firstOp = 0, endOp = 0;
    };
    OverlayOps overlays_, shownOverlays_;
    bool keeping_ = false;         // this frame may keep subtrees of the one before
    bool keptAny_ = false;
    std::size_t keptObjects_ = 0;
    std::uint64_t walkedAt_ = 0;   // drawChanges() when the frame before was walked
    std::uint64_t walkedTree_ = 0; // treeVersion() then
    std::size_t unkeepable_ = 0;   // operations of this frame that change on their own
    int keptFrames_ = 0;           // frames running that kept something: now and then one walks it all
    PixelSize shownOut_{};
    SDL_Rect shownClip_{};
    bool wholeNext_ = true;
    bool picturesChanged_ = false;  // textures replaced since the last frame: pointers may be reused
    bool turnedOn_ = false;
    bool scaledOn_ = true;
    TurnedPictures turned_;
};

}  // namespace hotel
